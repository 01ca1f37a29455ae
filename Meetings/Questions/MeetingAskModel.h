#pragma once
// One question-and-answer exchange of the meeting search window (`MeetingAskModel`): the
// passages are ranked and the answer is written off the main thread, and only the newest
// question may publish. A newer question or clear() cancels the older request, which
// also aborts its call to the language model.

#include "Core/Cancellation.h"
#include "Meetings/Model/MeetingRecord.h"
#include "Meetings/Questions/MeetingAnswerSourcesModel.h"
#include "Meetings/Questions/MeetingQuestionAnswering.h"
#include "Platform/LanguageIdentification/LanguageIdentifier.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <future>
#include <memory>
#include <optional>

namespace korvel {

class MeetingPassageCache;

class MeetingAskModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The meeting search window creates the ask model")
    // "idle", "answering", "answered" or "failed".
    Q_PROPERTY(QString stateName READ stateName NOTIFY stateChanged)
    // The trimmed question; empty while idle.
    Q_PROPERTY(QString question READ question NOTIFY stateChanged)
    // Why the request ended without an answer (failed only).
    Q_PROPERTY(QString message READ message NOTIFY stateChanged)
    Q_PROPERTY(QString answerText READ answerText NOTIFY stateChanged)
    Q_PROPERTY(bool isUnanswered READ isUnanswered NOTIFY stateChanged)
    // The cited passages of the answer; empty unless answered. Each answer replaces the rows.
    Q_PROPERTY(korvel::MeetingAnswerSourcesModel* sources READ sources CONSTANT)
public:
    enum class State { idle, answering, answered, failed };

    static constexpr int kPassageLimit = 12;

    // `languages` tells the transcripts' languages, for retrieval. The meetings prepared for
    // one question are kept for the next while they do not change.
    MeetingAskModel(std::shared_ptr<MeetingQuestionAnswering> answerer,
                    std::shared_ptr<const LanguageIdentifier> languages, QObject* parent = nullptr);
    ~MeetingAskModel() override; // cancels a running request; its result is dropped

    State state() const { return m_state; }
    QString stateName() const;
    QString question() const { return m_question; }
    QString message() const { return m_message; }
    QString answerText() const { return m_answer ? m_answer->text : QString(); }
    bool isUnanswered() const { return m_answer && m_answer->isUnanswered; }
    // The answer while answered.
    const std::optional<MeetingAnswer>& answer() const { return m_answer; }
    MeetingAnswerSourcesModel* sources() { return &m_sources; }
    // The passage of source row `index`, for the window to open; none outside the rows.
    std::optional<MeetingQuestionPassage> source(int index) const;

    // Asks `question` over `records` (every saved meeting). A blank question changes nothing.
    // When the local language model cannot answer, fails at once and ranks nothing.
    void ask(const QString& question, const QList<MeetingRecord>& records, const QString& localeIdentifier);
    // Abandons any request and goes back to idle.
    Q_INVOKABLE void clear();
    // Prepares `records` for questions on a pool thread (when the window asking shows), so
    // that the first question finds them ready; a question asked meanwhile waits for it
    // rather than preparing the same meetings twice. Does nothing when the local language
    // model cannot answer.
    void prepareMeetings(const QList<MeetingRecord>& records, const QString& localeIdentifier);
    // Lets go of the meetings kept prepared between questions (when the window asking hides)
    // and stops a preparation under way; the next question prepares them again.
    void releasePreparedMeetings();

    // True while failed and the local language model is not turned on, read afresh at each call.
    Q_INVOKABLE bool showsSettingsLink() const;
    // Asks for the local language model's settings.
    Q_INVOKABLE void openSettings();

    // "<title or Meeting> · <date> · <start> · <speaker>"; the start and speaker only when present.
    static QString sourceTitle(const MeetingQuestionPassage& passage);

signals:
    void stateChanged();
    void settingsRequested();

private:
    void publish(State state, const QString& question, const QString& message = {},
                 std::optional<MeetingAnswer> answer = std::nullopt);
    void cancelRequest();

    std::shared_ptr<MeetingQuestionAnswering> m_answerer;
    std::shared_ptr<const LanguageIdentifier> m_languages;
    std::shared_ptr<MeetingPassageCache> m_passageCache; // a question under way keeps its own
    // The preparation started by prepareMeetings for m_passageCache; done when none runs.
    std::optional<CancellationSource> m_preparation;
    std::shared_future<void> m_prepared;
    State m_state = State::idle;
    QString m_question;
    QString m_message;
    std::optional<MeetingAnswer> m_answer;
    std::optional<CancellationSource> m_request; // the latest request, kept until replaced or cleared
    quint64 m_requestID = 0;
    MeetingAnswerSourcesModel m_sources{this};
};

} // namespace korvel

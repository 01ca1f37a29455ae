#pragma once
// One question-and-answer exchange of the meeting search window (`MeetingAskModel`): the
// passages are ranked and the answer is written off the main thread, and only the newest
// question may publish. A newer question or clear() cancels the older request, which
// also aborts its call to the language model. Without a model to answer, the question's
// words are searched for instead and the meetings holding them are listed as its sources.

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
    // "idle", "answering", "answered", "searched" (no model: the meetings holding the
    // question's words) or "failed".
    Q_PROPERTY(QString stateName READ stateName NOTIFY stateChanged)
    // The trimmed question; empty while idle.
    Q_PROPERTY(QString question READ question NOTIFY stateChanged)
    // Why the request ended without an answer (failed and searched).
    Q_PROPERTY(QString message READ message NOTIFY stateChanged)
    Q_PROPERTY(QString answerText READ answerText NOTIFY stateChanged)
    Q_PROPERTY(bool isUnanswered READ isUnanswered NOTIFY stateChanged)
    // The cited passages of the answer, or one passage of each meeting found when searched;
    // empty otherwise. Each answer replaces the rows.
    Q_PROPERTY(korvel::MeetingAnswerSourcesModel* sources READ sources CONSTANT)
public:
    enum class State { idle, answering, answered, searched, failed };

    static constexpr int kPassageLimit = 12;
    // Passages ranked when searching instead of answering: enough for the meetings beyond
    // the best one's passages.
    static constexpr int kSearchedPassageLimit = 60;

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
    // The answer while answered; while searched, no text and the meetings found as citations.
    const std::optional<MeetingAnswer>& answer() const { return m_answer; }
    MeetingAnswerSourcesModel* sources() { return &m_sources; }
    // The passage of source row `index`, for the window to open; none outside the rows.
    std::optional<MeetingQuestionPassage> source(int index) const;

    // Asks `question` over `records` (every saved meeting). A blank question changes nothing.
    // When the language model cannot answer, ranks the passages that hold the question's
    // words and ends searched, with the best passage of each meeting, best first.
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

    // True while failed or searched and the language model is not turned on, read afresh at each call.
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

/*
 * Runs one question at a time for the search window: the main thread publishes the answering
 * state, a pool task ranks passages and gets the answer, and the result is posted back and
 * published. Every state change goes through publish, so QML sees state, question, message, answer
 * and source rows change together. The request id, changed by each cancelRequest, and the
 * request's token decide whether a posted result still counts. Preparation runs as a separate pool
 * task that fills the shared passage cache, and a question first waits for it through a shared
 * future.
 */
#include "Meetings/Questions/MeetingAskModel.h"

#include "Core/Locale/DateFormatting.h"
#include "Core/MainThread.h"
#include "Core/Text/DrawnText.h"
#include "Meetings/Model/MeetingTexts.h"
#include "Meetings/Questions/MeetingPassageCache.h"
#include "Meetings/Questions/MeetingQuestionAnswerer.h"
#include "Meetings/Questions/MeetingQuestionRetrieval.h"

#include <QLocale>
#include <QPointer>
#include <QSet>
#include <QThreadPool>
#include <QVariantMap>

namespace korvel {

MeetingAskModel::MeetingAskModel(std::shared_ptr<MeetingQuestionAnswering> answerer,
                                 std::shared_ptr<const LanguageIdentifier> languages, QObject* parent)
    : QObject(parent)
    , m_answerer(std::move(answerer))
    , m_languages(std::move(languages))
    , m_passageCache(std::make_shared<MeetingPassageCache>(m_languages))
{
}

MeetingAskModel::~MeetingAskModel()
{
    // Nothing is waited for here: the pool tasks hold their own shared pointers to the answerer
    // and the cache, and the posted result finds its QPointer null.
    cancelRequest();
    if (m_preparation)
        m_preparation->cancel();
}

QString MeetingAskModel::stateName() const
{
    switch (m_state) {
    case State::idle:
        return QStringLiteral("idle");
    case State::answering:
        return QStringLiteral("answering");
    case State::answered:
        return QStringLiteral("answered");
    case State::searched:
        return QStringLiteral("searched");
    case State::failed:
        break;
    }
    return QStringLiteral("failed");
}

QString MeetingAskModel::sourceTitle(const MeetingQuestionPassage& passage)
{
    QStringList parts{passage.meetingTitle.isEmpty() ? QStringLiteral("Meeting") : drawnText(passage.meetingTitle),
                      formatDate(passage.date, QStringLiteral("yMMMd"))};
    // Presence is tested, not the value, so a passage that starts at 0 still shows its start.
    if (passage.start)
        parts.append(meetingDurationText(*passage.start));
    if (!passage.speaker.isEmpty())
        parts.append(drawnText(passage.speaker));
    return parts.join(u" · "_qs);
}

std::optional<MeetingQuestionPassage> MeetingAskModel::source(int index) const
{
    if (!m_answer || index < 0 || index >= m_answer->citations.size())
        return std::nullopt;
    return m_answer->citations[index];
}

void MeetingAskModel::publish(State state, const QString& question, const QString& message,
                              std::optional<MeetingAnswer> answer)
{
    m_state = state;
    m_question = question;
    m_message = message;
    m_answer = std::move(answer);
    std::vector<QVariantMap> rows;
    // Numbers shown count from 1 while source() takes the row position, so the row numbered 3 is
    // opened with source(2). In the accessible name the title is filled in last, so a "%1" inside
    // a title is left as it is.
    for (qsizetype i = 0; m_answer && i < m_answer->citations.size(); ++i) {
        const QString title = sourceTitle(m_answer->citations[i]);
        rows.push_back({
            {QStringLiteral("number"), QString::number(i + 1)},
            {QStringLiteral("title"), title},
            {QStringLiteral("quote"), tr("“%1”").arg(drawnText(m_answer->citations[i].text))},
            {QStringLiteral("accessibleName"), tr("Open source %1: %2").arg(i + 1).arg(title)},
        });
    }
    // The reset is skipped only when there are no rows before or after, as on the way from idle to
    // answering. It comes before the signal, so handlers of stateChanged read rows that match the
    // new answer.
    if (!rows.empty() || m_sources.count() > 0)
        m_sources.resetRows(std::move(rows));
    emit stateChanged();
}

void MeetingAskModel::cancelRequest()
{
    if (m_request)
        m_request->cancel();
    // Advanced even when no request exists, so a result already posted to the main thread no
    // longer matches and is dropped.
    ++m_requestID;
}

namespace {

// The passages of `records` ranked for `question`, on the preparation a window started
// when there is one. Throws Cancelled.
QList<MeetingQuestionPassage> rankedPassages(const QString& question, const QList<MeetingRecord>& records,
                                             MeetingPassageCache& passageCache, const std::shared_future<void>& prepared,
                                             int limit, const CancellationToken& token)
{
    // A future that was never set is not valid and must not be waited on. It carries no result:
    // the prepared meetings are in the cache, where the call below finds them.
    if (prepared.valid())
        prepared.wait();
    // A question without terms finds nothing, so the meetings need no preparing.
    const QList<std::shared_ptr<const MeetingPreparedRecord>> preparedRecords =
        MeetingQuestionRetrieval::hasSearchTerms(question) ? passageCache.prepared(records, token)
                                                           : QList<std::shared_ptr<const MeetingPreparedRecord>>();
    QList<MeetingQuestionPassage> passages =
        MeetingQuestionRetrieval::passages(question, preparedRecords, limit, token);
    // A cancelled preparation returns an empty list, which would otherwise look like a question
    // that matched nothing.
    token.throwIfCancelled();
    return passages;
}

// The first passage of each meeting, in the passages' order.
QList<MeetingQuestionPassage> firstOfEachMeeting(const QList<MeetingQuestionPassage>& passages)
{
    QList<MeetingQuestionPassage> first;
    QSet<QUuid> seen;
    // With passages ranked best first, the one kept is the meeting's best: passages from meetings
    // A, A, B, A, C give the first of A, then B, then C.
    for (const MeetingQuestionPassage& passage : passages) {
        if (!seen.contains(passage.meetingID)) {
            seen.insert(passage.meetingID);
            first.append(passage);
        }
    }
    return first;
}

} // namespace

void MeetingAskModel::ask(const QString& question, const QList<MeetingRecord>& records,
                          const QString& localeIdentifier)
{
    const QString trimmed = question.trimmed();
    if (trimmed.isEmpty())
        return;
    cancelRequest();
    // Read once and handed to the task, so the passage limit, the branch taken and the final state
    // all rest on the same reading.
    const std::optional<QString> unavailable = m_answerer->unavailableReason(localeIdentifier);
    publish(State::answering, trimmed);
    m_request.emplace();
    const CancellationToken token = m_request->token();
    // Taken after cancelRequest has advanced it, so this value belongs to this request until the
    // next cancelRequest.
    const quint64 id = m_requestID;
    QPointer<MeetingAskModel> self(this);
    // Everything is captured by value, so releasing the prepared meetings or asking again does not
    // touch what this task works on. `self` is only followed on the main thread.
    QThreadPool::globalInstance()->start([self, id, token, trimmed, records, localeIdentifier, unavailable,
                                          answerer = m_answerer, passageCache = m_passageCache,
                                          prepared = m_prepared] {
        std::optional<MeetingAnswer> answer;
        QString message;
        try {
            const QList<MeetingQuestionPassage> passages =
                rankedPassages(trimmed, records, *passageCache, prepared,
                               unavailable ? kSearchedPassageLimit : kPassageLimit, token);
            if (unavailable) {
                // The text stays empty and the answer is not marked unanswered; up to 60 ranked
                // passages shrink to one citation per meeting.
                answer = MeetingAnswer{{}, firstOfEachMeeting(passages), false};
                message = *unavailable + QLatin1Char(' ')
                    + (answer->citations.isEmpty() ? tr("No meeting holds the words of your question.")
                                                   : tr("These meetings hold the words of your question:"));
            } else {
                answer = answerer->answer(trimmed, passages, localeIdentifier, token);
            }
        } catch (const Cancelled&) {
            // Nothing is posted, because ask() and clear() publish their own state after
            // cancelling, and the destructor needs none.
            return;
        } catch (const KorvelError& error) {
            message = error.message();
        } catch (const std::exception&) {
            message = MeetingQuestionAnswerer::generationFailureText();
        }
        postToMainThread([self, id, token, trimmed, answer = std::move(answer), message, searched = bool(unavailable)] {
            // Checked on the main thread, since the model can be destroyed or the request
            // cancelled between posting and running.
            if (!self || token.isCancelled() || id != self->m_requestID)
                return;
            // No answer at this point means that an exception was caught above and `message` holds
            // its text.
            if (!answer)
                self->publish(State::failed, trimmed, message);
            else if (searched)
                self->publish(State::searched, trimmed, message, answer);
            else
                self->publish(State::answered, trimmed, {}, answer);
        });
    });
}

void MeetingAskModel::clear()
{
    cancelRequest();
    m_request.reset();
    publish(State::idle, {});
}

void MeetingAskModel::prepareMeetings(const QList<MeetingRecord>& records, const QString& localeIdentifier)
{
    // Returning before the cancel below leaves a preparation already under way untouched.
    if (m_answerer->unavailableReason(localeIdentifier))
        return;
    if (m_preparation)
        m_preparation->cancel();
    m_preparation.emplace();
    // Shared because a promise cannot be copied, which keeps the task copyable.
    auto done = std::make_shared<std::promise<void>>();
    m_prepared = done->get_future().share();
    QThreadPool::globalInstance()->start(
        [records, done, token = m_preparation->token(), passageCache = m_passageCache] {
            try {
                passageCache->prepared(records, token);
            } catch (...) {
                // A meeting that fails to prepare fails the question that needs it, with its message.
            }
            // Reached after success, cancellation and failure alike, so a question waiting on the
            // future goes on in each case.
            done->set_value();
        });
}

void MeetingAskModel::releasePreparedMeetings()
{
    if (m_preparation)
        m_preparation->cancel();
    m_preparation.reset();
    m_prepared = {};
    // A new cache replaces the old one instead of emptying it: a question under way keeps the old
    // cache alive until it ends. With the future cleared above, the next question waits for
    // nothing.
    m_passageCache = std::make_shared<MeetingPassageCache>(m_languages);
}

bool MeetingAskModel::showsSettingsLink() const
{
    return (m_state == State::failed || m_state == State::searched)
        && m_answerer->intelligence(QLocale().name()) == MeetingIntelligence::notEnabled;
}

void MeetingAskModel::openSettings()
{
    emit settingsRequested();
}

} // namespace korvel

#include "moc_MeetingAskModel.cpp"

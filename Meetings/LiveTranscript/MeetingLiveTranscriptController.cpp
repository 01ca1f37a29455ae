/*
 * Ties live transcription to a recording and to the user's setting. start, stop and settingChanged
 * lead to begin or end; begin creates a transcriber, a feed and a start task and, once the last
 * cleanup has ended, prepares the transcriber, attaches the feed and lets it run. end advances the
 * session number, so updates still queued are dropped, and release chains a new cleanup that stops
 * the transcriber, waits for the start task and detaches the feed. Task objects carry this order:
 * whenEnded queues a step and finish runs the queue.
 */
#include "Meetings/LiveTranscript/MeetingLiveTranscriptController.h"

#include "Core/MainThread.h"
#include "Core/UserDefaults.h"
#include "Meetings/Capture/MeetingCaptureControl.h"
#include "Meetings/Capture/MeetingLiveAudioQueue.h"

#include <QPointer>

namespace korvel {

// MARK: transcriber

MeetingLiveTranscriberRun::MeetingLiveTranscriberRun(std::shared_ptr<SpeechFramework> framework,
                                                     MeetingLiveTranscriber::Update update)
    : m_framework(std::move(framework)), m_transcriber(*m_framework, std::move(update))
{
}

void MeetingLiveTranscriberRun::setPaused(bool paused, int revision) { m_transcriber.setPaused(paused, revision); }

void MeetingLiveTranscriberRun::prepare(const QString& localeIdentifier, const QStringList& terms,
                                        CancellationToken cancellation, std::function<void(bool)> done)
{
    // std::future can only be moved; the shared pointer makes the lambda copyable. The blocking
    // get runs on m_waiter, and an outcome that is not ok is passed on as false.
    auto ready = std::make_shared<std::future<bool>>(
        m_transcriber.prepare(localeIdentifier, terms, std::move(cancellation)));
    m_waiter.run([ready] { return ready->get(); }, &m_context,
                 [done = std::move(done)](Outcome<bool> outcome) { done(outcome.ok() && outcome.get()); });
}

void MeetingLiveTranscriberRun::run(std::shared_ptr<MeetingLiveAudioFeed> feed) { m_transcriber.run(*feed); }

void MeetingLiveTranscriberRun::stop(std::function<void()> done)
{
    // The stop is requested before its wait is queued, because a prepare wait may still occupy
    // m_waiter until prepare is answered.
    auto stopped = std::make_shared<std::future<void>>(m_transcriber.stop());
    m_waiter.run([stopped] { stopped->get(); }, &m_context, [done = std::move(done)](Outcome<void>) { done(); });
}

// MARK: controller

MeetingLiveTranscriptController::MeetingLiveTranscriptController(UserDefaults& defaults,
                                                                 std::shared_ptr<MeetingCaptureControl> capture,
                                                                 MakeTranscription makeTranscription, Publish publish,
                                                                 QObject* parent)
    : QObject(parent),
      m_defaults(defaults),
      m_capture(std::move(capture)),
      m_makeTranscription(std::move(makeTranscription)),
      m_publish(std::move(publish))
{
}

QString MeetingLiveTranscriptController::enabledKey() { return QStringLiteral("meetingLiveTranscriptEnabled"); }

bool MeetingLiveTranscriptController::isEnabled(const UserDefaults& defaults)
{
    return defaults.boolOr(enabledKey(), true);
}

void MeetingLiveTranscriptController::start(const QString& localeIdentifier, const QStringList& terms)
{
    // Also disconnects the old observer, so a second start leaves one connection, not two.
    stop();
    m_terms = terms;
    m_localeIdentifier = localeIdentifier;
    m_isPaused = false;
    m_isEnabled = isEnabled(m_defaults);
    m_defaultsObserver = connect(&m_defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == enabledKey())
            settingChanged();
    });
    begin();
}

void MeetingLiveTranscriptController::settingChanged()
{
    const bool enabled = isEnabled(m_defaults);
    // m_isEnabled holds the value last acted on, so a notification without a real change neither
    // restarts nor ends a run.
    if (!m_localeIdentifier || enabled == m_isEnabled)
        return;
    m_isEnabled = enabled;
    if (enabled)
        begin();
    else
        end();
}

void MeetingLiveTranscriptController::stop()
{
    m_localeIdentifier.reset();
    if (m_defaultsObserver) {
        disconnect(m_defaultsObserver);
        m_defaultsObserver = {};
    }
    end();
}

void MeetingLiveTranscriptController::setPaused(bool paused)
{
    if (!m_localeIdentifier || paused == m_isPaused)
        return;
    m_isPaused = paused;
    ++m_pauseRevision;
    if (m_transcription)
        m_transcription->setPaused(paused, m_pauseRevision);
}

// Waiting for the newest cleanup is enough, since each one starts only after the one before; with
// none pending, done runs at once.
void MeetingLiveTranscriptController::whenCleanedUp(std::function<void()> done) { whenEnded(m_cleanup, std::move(done)); }

void MeetingLiveTranscriptController::begin()
{
    if (m_transcription || !m_localeIdentifier || !m_isEnabled)
        return;
    const int session = ++m_session;
    // Each transcriber numbers its updates from 1, so the mark left by the run before would block
    // them.
    m_latestSequence = 0;

    QPointer<MeetingLiveTranscriptController> self(this);
    auto transcription = m_makeTranscription(
        [self, session](int sequence, std::vector<MeetingLiveLine> lines, MeetingLiveTranscriptStatus status) {
            postToMainThread([self, session, sequence, lines = std::move(lines), status = std::move(status)] {
                if (self)
                    self->receive(session, sequence, lines, status);
            });
        });
    auto feed = std::make_shared<MeetingLiveAudioFeed>(kFeedSlots);
    auto task = std::make_shared<Task>();
    // Set before the wait below, so that end can cancel and release a run whose preparation has
    // not begun.
    m_transcription = transcription;
    m_feed = feed;
    m_startTask = task;

    whenEnded(m_cleanup, [self, session, transcription, feed, task, capture = m_capture, context = m_captureContext,
                          paused = m_isPaused, revision = m_pauseRevision, locale = *m_localeIdentifier,
                          terms = m_terms] {
        // These values were captured when begin ran. If the user resumed during the wait, the
        // transcriber was told directly with a higher revision, and this older one is ignored:
        // captured 3, already taken 4.
        transcription->setPaused(paused, revision);
        transcription->prepare(locale, terms, task->cancellation.token(), [=](bool ready) {
            if (!ready)
                return finish(task);
            capture->attachLiveAudio(feed, context.get(), [=](Outcome<bool> outcome) {
                const bool attached = outcome.ok() && outcome.get();
                if (!attached) {
                    // The run keeps its transcriber and feed until it ends; nothing more is published.
                    transcription->stop([transcription] {});
                    return finish(task);
                }
                // The run may have ended while the attach was under way. The start task then ends
                // only after the feed is detached again, which holds back the cleanup and with it
                // the next attach.
                if (!self || self->m_session != session)
                    return capture->detachLiveAudio(feed, context.get(), [task](Outcome<void>) { finish(task); });
                transcription->run(feed);
                finish(task);
            });
        });
    });
}

void MeetingLiveTranscriptController::receive(int session, int sequence, const std::vector<MeetingLiveLine>& lines,
                                              const MeetingLiveTranscriptStatus& status)
{
    // With 7 taken last, 6 and 7 are dropped, and so is any number from an earlier session.
    if (session != m_session || sequence <= m_latestSequence)
        return;
    m_latestSequence = sequence;
    publishIfChanged(QList<MeetingLiveLine>(lines.begin(), lines.end()), status);
    if (status.kind == MeetingLiveTranscriptStatus::Kind::unavailable)
        release(); // the message stays published while the recording goes on
}

void MeetingLiveTranscriptController::publishIfChanged(const QList<MeetingLiveLine>& lines,
                                                       const MeetingLiveTranscriptStatus& status)
{
    if (lines == m_publishedLines && status == m_publishedStatus)
        return;
    m_publishedLines = lines;
    m_publishedStatus = status;
    m_publish(lines, status);
}

void MeetingLiveTranscriptController::end()
{
    // Without this step, an old update already posted to the main thread would bring the lines
    // back after the empty pair.
    ++m_session;
    if (m_startTask)
        m_startTask->cancellation.cancel();
    publishIfChanged({}, MeetingLiveTranscriptStatus::off());
    release();
}

void MeetingLiveTranscriptController::release()
{
    auto transcription = std::exchange(m_transcription, nullptr);
    auto feed = std::exchange(m_feed, nullptr);
    auto startTask = std::exchange(m_startTask, nullptr);
    if (!transcription && !feed)
        return;
    // Installed before any waiting, so a begin that follows at once already waits for this
    // cleanup.
    auto previous = std::exchange(m_cleanup, std::make_shared<Task>());
    whenEnded(previous, [cleanup = m_cleanup, transcription, feed, startTask, capture = m_capture,
                         context = m_captureContext] {
        auto detach = [=] {
            // An attach may still be under way, and a detach sent ahead of its answer could leave
            // the feed attached afterwards. The detach is requested even if the attach never
            // happened.
            whenEnded(startTask, [=] {
                if (!feed)
                    return finish(cleanup);
                capture->detachLiveAudio(feed, context.get(), [cleanup](Outcome<void>) { finish(cleanup); });
            });
        };
        if (transcription)
            transcription->stop([transcription, detach] { detach(); }); // kept until it has stopped
        else
            detach();
    });
}

void MeetingLiveTranscriptController::finish(const TaskHandle& task)
{
    if (task->ended)
        return;
    // Set, and the list taken out, before the waiters run: a waiter that calls whenEnded on this
    // task then runs its step at once instead of growing the list being walked.
    task->ended = true;
    for (auto& waiter : std::exchange(task->waiters, {}))
        waiter();
}

// A missing task counts as ended, so done may run before this returns.
void MeetingLiveTranscriptController::whenEnded(const TaskHandle& task, std::function<void()> done)
{
    if (!task || task->ended)
        return done();
    task->waiters.push_back(std::move(done));
}

} // namespace korvel

#include "moc_MeetingLiveTranscriptController.cpp"

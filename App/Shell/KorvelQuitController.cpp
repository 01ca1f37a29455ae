/*
 * Decides whether a quit request ends the application at once, is dropped, or starts a preparation
 * that counts outstanding stops. An unattended request skips the alerts and adds a time limit, and
 * may join a preparation already started by an interactive one. Every way to the end goes through
 * end(), which emits the signal a single time.
 */
#include "App/Shell/KorvelQuitController.h"

#include "Core/Log.h"

#include <QPointer>

namespace korvel {

namespace {
constexpr Duration kWatchInterval = std::chrono::milliseconds(100);
}

KorvelQuitController::KorvelQuitController(Stores& stores, std::function<AlertAnswer(Alert)> showAlert,
                                           Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_stores(stores), m_showAlert(std::move(showAlert)), m_scheduler(scheduler)
{
}

void KorvelQuitController::requestQuit(Request request)
{
    if (m_ended)
        return;
    if (m_isPreparing) {
        // Already waiting; a request nobody can answer only caps the waits.
        if (request == Request::unattended)
            becomeUnattended();
        return;
    }
    if (!m_stores.meetingIsBusy() && !m_stores.recorderIsBusy())
        return end();
    if (request == Request::interactive) {
        if (m_stores.meetingIsStarting()) {
            m_showAlert(Alert::recordingStarting);
            return;
        }
        // A meeting that is busy but not recording, such as one being saved, raises no question.
        // Keeping the recording returns before prepare(), so no state has changed and a later
        // request starts afresh.
        if (m_stores.meetingIsRecording() && m_showAlert(Alert::recordingRunning) != AlertAnswer::stopAndQuit)
            return;
    }
    prepare();
    if (request == Request::unattended)
        becomeUnattended();
    finishIfDone();
}

void KorvelQuitController::prepare()
{
    m_isPreparing = true;
    m_stores.stopScheduledRecording();
    // The stores may call back after this controller is gone, so the callback holds a guarded
    // pointer.
    const QPointer<KorvelQuitController> self(this);
    const auto done = [self] {
        if (!self)
            return;
        --self->m_pending;
        self->finishIfDone();
    };
    if (m_stores.recorderIsBusy()) {
        ++m_pending;
        m_stores.stopRecorder(done);
    }
    ++m_pending;
    m_stores.prepareMeetingToQuit(done);
}

void KorvelQuitController::becomeUnattended()
{
    // Further unattended requests neither start a second watch nor extend the deadline.
    if (m_isUnattended)
        return;
    m_isUnattended = true;
    watchUnattended();
}

void KorvelQuitController::watchUnattended()
{
    // No limit while the meeting recording is being stopped and saved; afterwards the
    // rest gets a bounded wait.
    if (m_stores.meetingIsRecordingOrStopping()) {
        m_watch = m_scheduler.after(kWatchInterval, [this] { watchUnattended(); });
        return;
    }
    // The limit counts from the check that finds the recording stopped. If stopping takes 25.05
    // seconds, the check at about 25.1 notices it and the quit ends by about 35.1.
    m_deadline = m_scheduler.after(unattendedLimit, [this] {
        qCWarning(lcApp, "Quitting without waiting longer for pending work.");
        end();
    });
}

void KorvelQuitController::finishIfDone()
{
    if (m_isPreparing && m_pending == 0)
        end();
}

void KorvelQuitController::end()
{
    if (m_ended)
        return;
    // Set before the signal, so a request made from one of its handlers returns at once.
    m_ended = true;
    m_watch.cancel();
    m_deadline.cancel();
    emit quitConfirmed();
}

} // namespace korvel

#include "moc_KorvelQuitController.cpp"

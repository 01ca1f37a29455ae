/*
 * Guards the order of operations around one recording and leaves the recording itself to a worker
 * made for it. start() moves from idle to starting and then recording; stop() and cancel() pass
 * through stopping back to idle. An operation called in the wrong state is answered here, with an
 * error or an empty result, without reaching the worker. Completions that change m_state go
 * through m_context and first compare their token with m_generation.
 */
#include "Meetings/Capture/MeetingAudioCapture.h"

#include "Meetings/Capture/MeetingAudioCaptureError.h"
#include "Meetings/Capture/MeetingAudioCaptureWorker.h"

#include <QPointer>

namespace korvel {

namespace {

// Hands an outcome to the caller unless its context went away meanwhile.
template <typename T>
void finish(const QPointer<QObject>& context, const MeetingAudioCapture::Completion<T>& completion, Outcome<T> outcome)
{
    // An empty completion is allowed; its outcome is then dropped, a failure included.
    if (context && completion)
        completion(std::move(outcome));
}

template <typename T>
Outcome<T> failed(MeetingAudioCaptureError error)
{
    return Outcome<T>::failure(std::make_exception_ptr(MeetingAudioCaptureFailure(error)));
}

template <typename T>
Outcome<T> cancelled()
{
    return Outcome<T>::failure(std::make_exception_ptr(Cancelled()));
}

} // namespace

MeetingAudioCapture::MeetingAudioCapture(AudioCaptureSystem& audio, SystemSleep& sleep, const HostClock& clock)
    : m_audio(audio), m_sleep(sleep), m_clock(clock), m_context(std::make_unique<QObject>())
{
}

MeetingAudioCapture::~MeetingAudioCapture()
{
    // The callbacks given to the worker capture this, so their context has to go before any other
    // member does.
    m_context.reset(); // completions still on their way are dropped
}

void MeetingAudioCapture::start(const QString& directory, QObject* context, Completion<void> completion)
{
    const QPointer<QObject> caller(context);
    if (m_state != State::idle)
        return finish(caller, completion, failed<void>(MeetingAudioCaptureError::alreadyRecording));
    m_state = State::starting;
    const QUuid token = QUuid::createUuid();
    m_generation = token;
    auto worker = std::make_shared<MeetingAudioCaptureWorker>(m_audio, m_sleep, m_clock);
    // Stored before the outcome is known, so cancel() can reach a start under way. The callback
    // holds its own reference, as cancel() moves this one out.
    m_worker = worker;
    worker->start(directory, m_context.get(), [this, token, worker, caller, completion](Outcome<void> outcome) {
        if (outcome.ok() && m_generation != token) {
            // Overtaken by cancel(): make sure the files go, then report the cancellation.
            worker->cancel(m_context.get(), [caller, completion](Outcome<void>) {
                finish(caller, completion, cancelled<void>());
            });
            return;
        }
        if (!outcome.ok()) {
            // After a cancel() the state and the worker belong to whatever came next, so a failed
            // start leaves them alone and reports Cancelled instead of its own error.
            if (m_generation == token) {
                m_state = State::idle;
                m_worker.reset();
            }
            return finish(caller, completion, m_generation == token ? std::move(outcome) : cancelled<void>());
        }
        m_state = State::recording;
        finish(caller, completion, std::move(outcome));
    });
}

void MeetingAudioCapture::pause(QObject* context, Completion<void> completion)
{
    if (m_state != State::recording || !m_worker)
        return finish(QPointer<QObject>(context), completion, failed<void>(MeetingAudioCaptureError::notRecording));
    m_worker->pause(context, std::move(completion));
}

void MeetingAudioCapture::resume(QObject* context, Completion<void> completion)
{
    if (m_state != State::recording || !m_worker)
        return finish(QPointer<QObject>(context), completion, failed<void>(MeetingAudioCaptureError::notRecording));
    m_worker->resume(context, std::move(completion));
}

void MeetingAudioCapture::stop(QObject* context, Completion<MeetingCapturedAudio> completion)
{
    const QPointer<QObject> caller(context);
    if (m_state != State::recording || !m_worker)
        return finish(caller, completion, failed<MeetingCapturedAudio>(MeetingAudioCaptureError::notRecording));
    const QUuid token = m_generation;
    // Refuses a second stop(), a pause() and a new start() until the worker answers; cancel() is
    // still accepted.
    m_state = State::stopping;
    m_worker->stop(m_context.get(), [this, token, caller, completion](Outcome<MeetingCapturedAudio> outcome) {
        if (m_generation == token) {
            m_state = State::idle;
            m_worker.reset();
        }
        // Delivered even when cancel() came in between: the token guards the state, not the
        // answer.
        finish(caller, completion, std::move(outcome));
    });
}

void MeetingAudioCapture::cancel(QObject* context, Completion<void> completion)
{
    const QPointer<QObject> caller(context);
    const QUuid token = QUuid::createUuid();
    // The new token tells a pending start or stop callback that it was overtaken: it still holds
    // token A while m_generation is now B.
    m_generation = token;
    std::shared_ptr<MeetingAudioCaptureWorker> worker = std::move(m_worker);
    m_state = State::stopping;
    if (!worker) {
        m_state = State::idle;
        return finish(caller, completion, Outcome<void>::success());
    }
    // The state stays at stopping until the worker is done with the files, so a start() meanwhile
    // is refused. The worker's own outcome is ignored and the caller gets success.
    worker->cancel(m_context.get(), [this, token, worker, caller, completion](Outcome<void>) {
        if (m_generation == token)
            m_state = State::idle;
        finish(caller, completion, Outcome<void>::success());
    });
}

void MeetingAudioCapture::status(QObject* context, Completion<MeetingAudioCaptureStatus> completion)
{
    if (!m_worker)
        return finish(QPointer<QObject>(context), completion,
                      Outcome<MeetingAudioCaptureStatus>::success(MeetingAudioCaptureStatus{}));
    m_worker->status(context, std::move(completion));
}

void MeetingAudioCapture::attachLiveAudio(std::shared_ptr<MeetingLiveAudioFeed> feed, QObject* context,
                                          Completion<bool> completion)
{
    if (m_state != State::recording || !m_worker)
        return finish(QPointer<QObject>(context), completion, Outcome<bool>::success(false));
    m_worker->attachLiveAudio(std::move(feed), context, std::move(completion));
}

void MeetingAudioCapture::detachLiveAudio(std::shared_ptr<MeetingLiveAudioFeed> feed, QObject* context,
                                          Completion<void> completion)
{
    // Needs a worker but not the recording state, unlike attachLiveAudio(), so a feed can still be
    // detached while the recording stops.
    if (!m_worker)
        return finish(QPointer<QObject>(context), completion, Outcome<void>::success());
    m_worker->detachLiveAudio(std::move(feed), context, std::move(completion));
}

} // namespace korvel

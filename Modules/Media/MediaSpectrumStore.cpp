/*
 * Runs one current capture at a time and publishes its results as properties. start() gives each
 * capture a new id, its callbacks post their results to the main thread with that id, and results
 * whose id is no longer current are dropped. stop() resets the published state at once and parks
 * the capture in m_stopping until its teardown reports back.
 */
#include "Modules/Media/MediaSpectrumStore.h"

#include "Core/KorvelError.h"
#include "Core/MainThread.h"

#include <QCoreApplication>

namespace korvel {

MediaSpectrumStore::MediaSpectrumStore(CaptureFactory makeCapture, QObject* parent)
    : QObject(parent), m_makeCapture(std::move(makeCapture))
{
}

// The captures' callbacks hold `this`, so the captures must be gone before the store is.
// Destroying a capture waits for its work, so both the current one and those still stopping are
// finished here.
MediaSpectrumStore::~MediaSpectrumStore()
{
    if (m_capture)
        m_capture->stop();
    m_capture.reset();
    m_stopping.clear();
}

QList<qreal> MediaSpectrumStore::bands() const
{
    return {m_frame.bands.begin(), m_frame.bands.end()};
}

QList<qreal> MediaSpectrumStore::impulses() const
{
    return {m_frame.impulses.begin(), m_frame.impulses.end()};
}

void MediaSpectrumStore::start()
{
    if (m_capture)
        return;
    setErrorMessage({});
    m_capture = m_makeCapture();
    const std::uint64_t id = ++m_captureID;
    // Both results hop to the main thread, where they count only for the current capture.
    m_capture->setOnFrame([this, id](const MediaSpectrumFrame& frame) {
        postTo(this, [this, id, frame] {
            if (m_capture && m_captureID == id)
                setFrame(frame);
        });
    });
    m_capture->start([this, id](std::exception_ptr error) { postTo(this, [this, id, error] { started(id, error); }); });
}

void MediaSpectrumStore::started(std::uint64_t captureID, std::exception_ptr error)
{
    // The result may arrive after stop(), when m_capture is null, or after a restart, when only
    // the id tells them apart: a late result of capture 1 is ignored once capture 2 is current.
    if (!m_capture || m_captureID != captureID)
        return;
    if (!error) {
        setRunning(true);
        return;
    }
    // Cleared before the setters emit, so a slot that reacts to them finds hasCapture() false and
    // can call start() again.
    m_capture.reset(); // it has torn itself down already
    setRunning(false);
    setFrame(MediaSpectrumFrame::zero());
    setErrorMessage(messageOf(error, QCoreApplication::translate("MediaSpectrumStore", "The spectrum could not start.")));
}

void MediaSpectrumStore::stop()
{
    // Taking the capture out first makes frames already posted to the main thread fail their
    // check, so none can overwrite the zero frame set below.
    std::unique_ptr<MediaSpectrumCapture> capture = std::move(m_capture);
    setRunning(false);
    setErrorMessage({});
    setFrame(MediaSpectrumFrame::zero());
    if (!capture)
        return;
    const std::uint64_t id = m_captureID;
    MediaSpectrumCapture* stopping = capture.get();
    // The map owns the capture before its teardown begins, and the raw pointer stays valid because
    // moving a unique_ptr doesn't move its object. The erase is posted because destroying a
    // capture waits for its work, which must not happen inside its own callback.
    m_stopping.emplace(id, std::move(capture));
    stopping->stop([this, id] { postTo(this, [this, id] { m_stopping.erase(id); }); });
}

void MediaSpectrumStore::setFrame(const MediaSpectrumFrame& frame)
{
    if (frame == m_frame)
        return;
    m_frame = frame;
    emit frameChanged();
}

void MediaSpectrumStore::setRunning(bool running)
{
    if (running == m_isRunning)
        return;
    m_isRunning = running;
    emit isRunningChanged();
}

void MediaSpectrumStore::setErrorMessage(const QString& message)
{
    if (message == m_errorMessage)
        return;
    m_errorMessage = message;
    emit errorMessageChanged();
}

} // namespace korvel

#include "moc_MediaSpectrumStore.cpp"

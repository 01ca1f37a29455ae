#pragma once
// The main-thread face of the system-audio spectrum: the latest frame, whether a capture
// runs, and why the last start failed. Owns at most one current capture; the media store
// starts and stops it, the spectrum status row retries with start().

#include "Modules/Media/MediaSpectrumCapture.h"
#include "Modules/Media/MediaSpectrumFrame.h"

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace korvel {

class MediaSpectrumStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<qreal> bands READ bands NOTIFY frameChanged)
    Q_PROPERTY(QList<qreal> impulses READ impulses NOTIFY frameChanged)
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY isRunningChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
public:
    using CaptureFactory = std::function<std::unique_ptr<MediaSpectrumCapture>()>;

    // `makeCapture` makes one new capture for every start.
    explicit MediaSpectrumStore(CaptureFactory makeCapture, QObject* parent = nullptr);
    // Stops a capture that may run and waits for every teardown.
    ~MediaSpectrumStore() override;

    const MediaSpectrumFrame& frame() const { return m_frame; }
    QList<qreal> bands() const;
    QList<qreal> impulses() const;
    // True once a capture started, until stop or failure.
    bool isRunning() const { return m_isRunning; }
    // The last start failure's sentence; empty when there is none.
    const QString& errorMessage() const { return m_errorMessage; }
    // A capture is current (starting or running).
    bool hasCapture() const { return bool(m_capture); }

    // Starts a new capture unless one is current, even one still starting.
    Q_INVOKABLE void start();
    // Drops the current capture and resets the published state; doesn't wait for the teardown.
    Q_INVOKABLE void stop();

signals:
    void frameChanged();
    void isRunningChanged();
    void errorMessageChanged();

private:
    void setFrame(const MediaSpectrumFrame& frame);
    void setRunning(bool running);
    void setErrorMessage(const QString& message);
    void started(std::uint64_t captureID, std::exception_ptr error);

    CaptureFactory m_makeCapture;
    MediaSpectrumFrame m_frame = MediaSpectrumFrame::zero();
    bool m_isRunning = false;
    QString m_errorMessage;
    std::unique_ptr<MediaSpectrumCapture> m_capture;
    std::uint64_t m_captureID = 0; // identifies m_capture; results of any other are dropped
    // Stopped captures, kept until their teardown has finished.
    std::map<std::uint64_t, std::unique_ptr<MediaSpectrumCapture>> m_stopping;
};

} // namespace korvel

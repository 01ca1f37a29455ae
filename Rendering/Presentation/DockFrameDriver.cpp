#include "Rendering/Presentation/DockFrameDriver.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace korvel {

namespace {

constexpr double maximumFrameRate = 120;
constexpr double fallbackFrameRate = 60;
// A window frame later than this many frame periods hands the run over to the timer.
constexpr int missedFramesBeforeTimer = 3;
// Window frames sooner than this part of a period after the last frame are held back
// to the period, so a window that renders unpaced never drives frames above the rate.
constexpr double earliestWindowFrame = 0.75;

class WindowFrameSource final : public QObject, public DockFrameSource {
public:
    WindowFrameSource(QWindow* window, double rate, std::function<void()> onFrame)
        : m_window(window), m_rate(rate), m_periodMs(1000.0 / rate), m_onFrame(std::move(onFrame))
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, &WindowFrameSource::timerFrame);
        if (auto* quick = qobject_cast<QQuickWindow*>(window))
            connect(quick, &QQuickWindow::afterAnimating, this, &WindowFrameSource::windowFrame);
        else if (window)
            window->installEventFilter(this);
        m_sinceFrame.start();
        scheduleNext();
    }

    double preferredRate() const override { return m_rate; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::UpdateRequest)
            windowFrame();
        return false;
    }

private:
    bool windowDelivers() const { return !m_windowMissed && m_window && m_window->isExposed(); }

    double sinceLastFrameMs() const { return double(m_sinceFrame.nsecsElapsed()) / 1e6; }

    // Fires the timer `delayMs` after the last frame began (or the source started).
    void armTimer(double delayMs) { m_timer.start(int(std::max(0L, std::lround(delayMs - sinceLastFrameMs())))); }

    void windowFrame()
    {
        // A shown window renders for other reasons too; only frames we asked for count.
        if (!m_awaitingWindow)
            return;
        m_awaitingWindow = false;
        if (sinceLastFrameMs() < earliestWindowFrame * m_periodMs)
            armTimer(m_periodMs);
        else
            frame();
    }

    void timerFrame()
    {
        // A shown window that stops delivering frames leaves the rest of the run to the timer.
        if (m_awaitingWindow && m_window && m_window->isExposed())
            m_windowMissed = true;
        frame();
    }

    void frame()
    {
        m_timer.stop();
        m_awaitingWindow = false;
        m_sinceFrame.start();
        QPointer<WindowFrameSource> alive(this);
        m_onFrame();
        if (alive)
            scheduleNext();
    }

    void scheduleNext()
    {
        if (windowDelivers()) {
            m_awaitingWindow = true;
            if (auto* quick = qobject_cast<QQuickWindow*>(m_window.data()))
                quick->update();
            else
                m_window->requestUpdate();
            armTimer(missedFramesBeforeTimer * m_periodMs);
        } else {
            armTimer(m_periodMs);
        }
    }

    QPointer<QWindow> m_window;
    double m_rate;
    double m_periodMs;
    std::function<void()> m_onFrame;
    QTimer m_timer;
    QElapsedTimer m_sinceFrame;
    bool m_awaitingWindow = false;
    bool m_windowMissed = false;
};

} // namespace

int screenFrameRate(const QScreen* screen)
{
    return screen ? int(std::lround(screen->refreshRate())) : 0;
}

std::unique_ptr<DockFrameSource> QtFrameDriver::start(QWindow* window, std::function<void()> onFrame)
{
    QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return nullptr;
    double rate = std::min(double(screenFrameRate(screen)), maximumFrameRate);
    if (!(rate >= 1))
        rate = fallbackFrameRate;
    return std::make_unique<WindowFrameSource>(window, rate, std::move(onFrame));
}

QtFrameDriver& QtFrameDriver::shared()
{
    static QtFrameDriver driver;
    return driver;
}

} // namespace korvel

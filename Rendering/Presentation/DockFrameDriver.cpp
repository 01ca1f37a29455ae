#include "Rendering/Presentation/DockFrameDriver.h"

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
// Window frames later than this many frame periods hand over to the timer.
constexpr int missedFramesBeforeTimer = 3;

class WindowFrameSource final : public QObject, public DockFrameSource {
public:
    WindowFrameSource(QWindow* window, double rate, std::function<void()> onFrame)
        : m_window(window), m_rate(rate), m_onFrame(std::move(onFrame))
    {
        m_periodMs = std::max(1, int(std::lround(1000.0 / rate)));
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, &WindowFrameSource::frame);
        if (auto* quick = qobject_cast<QQuickWindow*>(window))
            connect(quick, &QQuickWindow::afterAnimating, this, &WindowFrameSource::windowFrame);
        else if (window)
            window->installEventFilter(this);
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
    bool windowDelivers() const { return m_window && m_window->isExposed(); }

    void windowFrame()
    {
        // A shown window renders for other reasons too; only frames we asked for count.
        if (m_awaitingWindow)
            frame();
    }

    void frame()
    {
        m_timer.stop();
        m_awaitingWindow = false;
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
            m_timer.start(missedFramesBeforeTimer * m_periodMs);
        } else {
            m_timer.start(m_periodMs);
        }
    }

    QPointer<QWindow> m_window;
    double m_rate;
    int m_periodMs;
    std::function<void()> m_onFrame;
    QTimer m_timer;
    bool m_awaitingWindow = false;
};

} // namespace

std::unique_ptr<DockFrameSource> QtFrameDriver::start(QWindow* window, std::function<void()> onFrame)
{
    QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return nullptr;
    double rate = std::min(screen->refreshRate(), maximumFrameRate);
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

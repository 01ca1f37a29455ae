/*
 * Answers questions about screens and the pointer from Qt's state at the moment of the call, and
 * folds Qt's screen signals into one queued callback. The constructor connects the signals,
 * watch() adds a screen's geometry changes, and screensChanged() lets a burst of them share a
 * single zero-delay timer. Connections and timer use m_context as their context object, so none of
 * them fires once it is destroyed.
 */
#include "Platform/DisplayServer/QtDisplayServer.h"

#include "Platform/DisplayServer/DisplayKey.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <QWindow>

namespace korvel {

QtDisplayServer::QtDisplayServer() : m_context(std::make_unique<QObject>())
{
    // Without an application object nothing gets connected, so the screens-changed handler never
    // runs.
    if (!qGuiApp)
        return;
    QObject::connect(qGuiApp, &QGuiApplication::screenAdded, m_context.get(), [this](QScreen* screen) {
        watch(screen);
        screensChanged();
    });
    QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, m_context.get(), [this] { screensChanged(); });
    QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, m_context.get(), [this] { screensChanged(); });
    // Screens present before the connection raise no screenAdded.
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
}

QtDisplayServer::~QtDisplayServer() = default;

QStringList QtDisplayServer::missingCapabilities() const
{
    return {QStringLiteral("global pointer"), QStringLiteral("input shape")};
}

void QtDisplayServer::setScreensChangedHandler(std::function<void()> handler)
{
    m_screensChanged = std::move(handler);
}

QPointF QtDisplayServer::pointerLocation() const
{
    return QCursor::pos();
}

bool QtDisplayServer::isMouseButtonPressed() const
{
    // Qt updates this from the events it receives, so a press in another program's window can go
    // unnoticed.
    return QGuiApplication::mouseButtons() != Qt::NoButton;
}

QList<DisplayScreen> QtDisplayServer::screens() const
{
    QList<DisplayScreen> result;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QString key = keyOf(*screen);
        if (key.isEmpty())
            continue;
        result.append({key, screen->name(), screen->geometry(), isBuiltInConnector(screen->name()), screen == primary});
    }
    return result;
}

void QtDisplayServer::prepareRailWindow(QWindow& window)
{
    // Replaces all the flags, so a repeated call also takes back keyboard focus granted by
    // setAcceptsKeyboard().
    window.setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
                    | Qt::NoDropShadowWindowHint);
}

void QtDisplayServer::setAcceptsKeyboard(QWindow& window, bool accepts)
{
    window.setFlag(Qt::WindowDoesNotAcceptFocus, !accepts);
}

QString QtDisplayServer::keyOf(const QScreen& screen) const
{
    // The name is hashed too, so a renamed screen gets a new key.
    return displayKeyFromDescription(screen.manufacturer(), screen.model(), screen.serialNumber(), screen.name());
}

void QtDisplayServer::watch(QScreen* screen)
{
    QObject::connect(screen, &QScreen::geometryChanged, m_context.get(), [this] { screensChanged(); });
}

void QtDisplayServer::screensChanged()
{
    if (m_refreshQueued)
        return;
    m_refreshQueued = true;
    QTimer::singleShot(0, m_context.get(), [this] {
        // Cleared before the handler runs, so a change during the handler queues another call
        // instead of being lost.
        m_refreshQueued = false;
        if (m_screensChanged)
            m_screensChanged();
    });
}

} // namespace korvel

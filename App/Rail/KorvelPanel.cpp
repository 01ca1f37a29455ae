#include "App/Rail/KorvelPanel.h"

#include "App/Model/KorvelModel.h"
#include "App/Rail/KorvelRailState.h"
#include "App/Rail/KorvelRailView.h"
#include "Modules/Media/MediaStore.h"
#include "Platform/DesktopInput/DesktopWindows.h"
#include "Platform/DisplayServer/DisplayServer.h"
#include "Platform/WindowBlur/BackgroundBlur.h"
#include "Rendering/Design/SharedToolTip.h"
#include "Rendering/Media/MediaArtworkImageProvider.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include <QCoreApplication>
#include <QDebug>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickItem>

#include <utility>

namespace korvel {

KorvelPanel::KorvelPanel(DisplayServer& server, BackgroundBlur* blur, DesktopWindows* windows)
    : m_server(server), m_blur(blur), m_windows(windows)
{
    setTitle(QStringLiteral("Korvel"));
    QSurfaceFormat surface = format();
    surface.setAlphaBufferSize(8);
    setFormat(surface);
    setColor(Qt::transparent);
    resize(548, 720);
    m_server.prepareRailWindow(*this);
}

KorvelPanel::~KorvelPanel()
{
    delete m_root;
}

void KorvelPanel::hostRootView(KorvelModel& model, KorvelRailState& rail, DockPresentation& presentation)
{
    delete m_root;
    m_root = nullptr;
    m_loadError.clear();
    if (!m_engine) {
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/"));
        m_artwork = new MediaArtworkImageProvider;
        m_engine->addImageProvider(QString::fromLatin1(MediaArtworkImageProvider::kProviderID), m_artwork);
        useKorvelToolTip(*m_engine);
    }
    // The provider has the new artwork before the view asks for it under its new address.
    MediaStore& media = model.media();
    disconnect(m_artworkFeed);
    m_artwork->setImage(media.artwork());
    m_artworkFeed = connect(&media, &MediaStore::artworkChanged, m_engine.get(),
                            [this, &media] { m_artwork->setImage(media.artwork()); });
    m_view = std::make_unique<KorvelRailView>(model, rail, presentation);
    m_rail = &rail;
    m_blurs = m_blur && m_blur->isAvailable();
    m_blurRegion = {};
    connect(m_view.get(), &KorvelRailView::frameChanged, this, &KorvelPanel::updateBlur);
    connect(m_view.get(), &KorvelRailView::frameChanged, this, &KorvelPanel::updatePointerRegion);
    connect(&rail, &KorvelRailState::isRevealedChanged, m_view.get(), [this] { updatePointerRegion(); });
    QQmlComponent component(m_engine.get(), QUrl(QStringLiteral("qrc:/Korvel/App/Rail/KorvelView.qml")));
    // Creating from a component that failed to load crashes in Qt 6.4: check first.
    QObject* object = component.isReady() ? component.createWithInitialProperties(
                                                {{QStringLiteral("view"), QVariant::fromValue<QObject*>(m_view.get())}})
                                          : nullptr;
    m_root = qobject_cast<QQuickItem*>(object);
    if (!m_root) {
        m_loadError = component.errorString();
        qWarning().noquote() << "The rail view could not be created:" << m_loadError;
        delete object;
        return;
    }
    m_root->setParentItem(contentItem());
    m_root->forceActiveFocus();
}

void KorvelPanel::setIgnoresMouseEvents(bool ignores)
{
    if (ignores == m_ignoresMouseEvents)
        return;
    m_ignoresMouseEvents = ignores;
    updatePointerRegion();
    // The pointer no longer reaches the content: end its hovers, so no tooltip or hover
    // highlight stays behind.
    if (ignores) {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(this, &leave);
    }
}

void KorvelPanel::orderFront()
{
    if (!isVisible())
        setVisible(true);
    raise();
}

void KorvelPanel::makeKey()
{
    if (!m_wantsKeys) {
        m_wantsKeys = true;
        m_previousActiveWindow = 0;
        if (m_windows) {
            if (const std::optional<DesktopWindow> active = m_windows->activeWindow(); active && active->id != winId())
                m_previousActiveWindow = active->id;
        }
        m_server.setAcceptsKeyboard(*this, true);
    }
    if (isActive())
        return;
    if (!m_windows || !m_windows->activate(winId()))
        requestActivate();
}

void KorvelPanel::resignKey()
{
    const bool wasActive = isActive();
    stopWantingKeys();
    const std::uint64_t previous = std::exchange(m_previousActiveWindow, 0);
    if (wasActive && previous && m_windows)
        m_windows->activate(previous);
    if (wasActive && m_callbacks.resignedKey)
        m_callbacks.resignedKey();
}

void KorvelPanel::stopWantingKeys()
{
    if (std::exchange(m_wantsKeys, false))
        m_server.setAcceptsKeyboard(*this, false);
}

namespace {

// The topmost shown, enabled item at `scenePoint` that takes text input, in or under `item`.
QQuickItem* panelTextFieldAt(QQuickItem* item, QPointF scenePoint)
{
    if (!item->isVisible() || !item->isEnabled())
        return nullptr;
    const QList<QQuickItem*> children = item->childItems();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (QQuickItem* found = panelTextFieldAt(*child, scenePoint))
            return found;
    }
    const bool takesText = item->flags() & QQuickItem::ItemAcceptsInputMethod;
    return takesText && item->contains(item->mapFromScene(scenePoint)) ? item : nullptr;
}

} // namespace

void KorvelPanel::takeKeysForTextEntry(const QMouseEvent& click)
{
    if (m_wantsKeys && isActive())
        return;
    // Qt Quick gives an item active focus only inside the focused window, so a press is
    // judged by the field under it.
    const QQuickItem* focus = activeFocusItem();
    const bool movedIntoField = focus && (focus->flags() & QQuickItem::ItemAcceptsInputMethod)
                                && focus != m_focusBeforeClick;
    const bool landedInField = click.type() == QEvent::MouseButtonPress
                               && panelTextFieldAt(contentItem(), click.scenePosition());
    if (movedIntoField || landedInField)
        makeKey();
}

void KorvelPanel::close()
{
    m_callbacks = {};
    delete m_root;
    m_root = nullptr;
    const QList<QQuickItem*> children = contentItem()->childItems();
    for (QQuickItem* child : children)
        child->setParentItem(nullptr);
    QQuickWindow::close();
}

bool KorvelPanel::event(QEvent* event)
{
    std::optional<PointerEventType> type;
    int key = 0;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const bool press = event->type() == QEvent::MouseButtonPress;
        if (mouse->button() == Qt::LeftButton)
            type = press ? PointerEventType::leftMouseDown : PointerEventType::leftMouseUp;
        else if (mouse->button() == Qt::RightButton)
            type = press ? PointerEventType::rightMouseDown : PointerEventType::rightMouseUp;
        break;
    }
    case QEvent::MouseMove: {
        const Qt::MouseButtons buttons = static_cast<QMouseEvent*>(event)->buttons();
        type = buttons & Qt::LeftButton    ? PointerEventType::leftMouseDragged
               : buttons & Qt::RightButton ? PointerEventType::rightMouseDragged
                                           : PointerEventType::mouseMoved;
        break;
    }
    case QEvent::KeyPress:
        type = PointerEventType::keyDown;
        key = static_cast<QKeyEvent*>(event)->key();
        break;
    case QEvent::FocusOut:
        // The user went to another window: the panel takes no keys again until asked.
        stopWantingKeys();
        m_previousActiveWindow = 0;
        if (m_callbacks.resignedKey)
            m_callbacks.resignedKey();
        break;
    default: break;
    }
    if (type && m_callbacks.event && m_callbacks.event(*type, key))
        return true;
    const bool isLeftClick = (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
                             && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    if (isLeftClick && event->type() == QEvent::MouseButtonPress) {
        m_focusBeforeClick = activeFocusItem();
        m_isClicking = true;
    }
    const bool handled = QQuickWindow::event(event);
    if (isLeftClick && m_isClicking) {
        takeKeysForTextEntry(*static_cast<QMouseEvent*>(event));
        m_isClicking = event->type() == QEvent::MouseButtonPress;
    }
    return handled;
}

QRegion KorvelPanel::shellRegion() const
{
    QRegion region;
    if (!m_view)
        return region;
    for (const QPolygonF& polygon : m_view->shell().toFillPolygons())
        region += QRegion(polygon.toPolygon(), Qt::WindingFill);
    return region & QRect(QPoint(), size());
}

void KorvelPanel::updatePointerRegion()
{
    QRegion region;
    if (!m_ignoresMouseEvents)
        region = QRect(QPoint(), size());
    else if (m_rail && m_rail->isRevealed())
        region = shellRegion();
    if (region == m_pointerRegion)
        return;
    m_pointerRegion = region;
    m_server.setAcceptsPointer(*this, region);
}

void KorvelPanel::updateBlur()
{
    if (!m_blurs || !m_view || !isVisible())
        return;
    const QRegion region = shellRegion();
    if (region == m_blurRegion)
        return;
    m_blurRegion = region;
    m_blur->setBlurRegion(this, region);
}

void KorvelPanel::exposeEvent(QExposeEvent* event)
{
    QQuickWindow::exposeEvent(event);
    const bool exposed = QQuickWindow::isExposed();
    if (exposed != m_wasExposed) {
        m_wasExposed = exposed;
        if (exposed && m_blur) {
            // The compositor may have changed since the window was last shown.
            m_blurs = m_blur->isAvailable();
            m_blurRegion = {};
            updateBlur();
        }
        if (m_callbacks.exposureChanged)
            m_callbacks.exposureChanged(exposed);
    }
}

} // namespace korvel

#include "moc_KorvelPanel.cpp"

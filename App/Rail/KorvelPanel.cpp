#include "App/Rail/KorvelPanel.h"

#include "App/Model/KorvelModel.h"
#include "App/Rail/KorvelRailState.h"
#include "App/Rail/KorvelRailView.h"
#include "Modules/Media/MediaStore.h"
#include "Platform/DesktopInput/DesktopWindows.h"
#include "Platform/DisplayServer/DisplayServer.h"
#include "Platform/WindowBlur/BackgroundBlur.h"
#include "Rendering/Design/Menus/SharedToolTip.h"
#include "Rendering/Media/MediaArtworkImageProvider.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include <QCoreApplication>
#include <QDebug>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickItem>

#include <algorithm>
#include <cmath>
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
    // While a popup is open, Qt Quick's overlay takes the window's presses in an event filter
    // before event() sees them; the application's filters come first.
    QCoreApplication::instance()->installEventFilter(this);
    connect(this, &QQuickWindow::activeFocusItemChanged, this, &KorvelPanel::followFocusOutOfPopup);
}

KorvelPanel::~KorvelPanel()
{
    QCoreApplication::instance()->removeEventFilter(this);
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
    connect(&rail, &KorvelRailState::isRevealedChanged, m_view.get(), [this] {
        updatePointerRegion();
        if (!m_rail->isRevealed())
            closePopups();
    });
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
    if (hasKeys())
        return;
    if (m_windows && m_windows->activate(winId()))
        m_activationRequested = true;
    else
        requestActivate();
}

void KorvelPanel::resignKey()
{
    const bool wasActive = hasKeys();
    // Qt tells of the focus the activation gave before the window manager names the panel
    // active: an activation Qt already told of counts as one still on its way.
    const bool wasRequested = m_activationRequested || isActive();
    stopWantingKeys();
    const std::uint64_t previous = std::exchange(m_previousActiveWindow, 0);
    // An activation asked for and not yet made lands after this: the window that had the keys
    // asks for them back behind it, unless the user has gone to another window meanwhile.
    if (previous && m_windows && (wasActive || (wasRequested && isAwaitingActivation(previous))))
        m_windows->activate(previous);
    if (wasActive && m_callbacks.resignedKey)
        m_callbacks.resignedKey();
}

bool KorvelPanel::isAwaitingActivation(std::uint64_t previous) const
{
    // Between the two a window manager may name no window active.
    const std::optional<DesktopWindow> active = m_windows ? m_windows->activeWindow() : std::nullopt;
    return !active || active->id == previous || active->id == winId();
}

bool KorvelPanel::hasKeys() const
{
    return m_windows ? m_windows->focusedWindow() == winId() : isActive();
}

void KorvelPanel::stopWantingKeys()
{
    m_keysForPopup = false;
    m_activationRequested = false;
    if (std::exchange(m_wantsKeys, false))
        m_server.setAcceptsKeyboard(*this, false);
}

namespace {

bool takesText(const QQuickItem* item) { return item && (item->flags() & QQuickItem::ItemAcceptsInputMethod); }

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
    return takesText(item) && item->contains(item->mapFromScene(scenePoint)) ? item : nullptr;
}

// Whether `item` is in a popup or dialog, which Qt Quick shows in the window's overlay.
bool isInPopup(const QQuickItem* item)
{
    for (; item; item = item->parentItem()) {
        if (item->inherits("QQuickPopupItem"))
            return true;
    }
    return false;
}

} // namespace

QList<QQuickItem*> KorvelPanel::openPopupItems() const
{
    // Qt Quick shows each open popup's item in the window's overlay; the item is its popup's child.
    QList<QQuickItem*> items;
    for (const QQuickItem* layer : contentItem()->childItems()) {
        if (!layer->inherits("QQuickOverlay") || !layer->isVisible())
            continue;
        for (QQuickItem* item : layer->childItems()) {
            if (item->inherits("QQuickPopupItem") && item->isVisible() && item->parent())
                items.append(item);
        }
    }
    return items;
}

bool KorvelPanel::hasOpenDialog() const
{
    const QList<QQuickItem*> items = openPopupItems();
    return std::any_of(items.begin(), items.end(),
                       [](const QQuickItem* item) { return item->parent()->property("modal").toBool(); });
}

bool KorvelPanel::hasPopupAt(QPointF point) const
{
    const QList<QQuickItem*> items = openPopupItems();
    return std::any_of(items.begin(), items.end(), [point](const QQuickItem* item) {
        return QRectF(item->mapToGlobal(QPointF(0, 0)), item->size()).contains(point);
    });
}

bool KorvelPanel::takesPointerAt(QPointF point) const
{
    // On a scaled screen the pointer lies between whole units: the unit it lies in, not the nearest.
    const QPointF local = mapFromGlobal(point);
    return isVisible() && m_pointerRegion
           && m_pointerRegion->contains(QPoint(int(std::floor(local.x())), int(std::floor(local.y()))));
}

void KorvelPanel::closePopups()
{
    for (QQuickItem* item : openPopupItems())
        QMetaObject::invokeMethod(item->parent(), "close");
}

void KorvelPanel::beginClick(const QMouseEvent& press)
{
    m_focusBeforeClick = activeFocusItem();
    // Judged before the press is delivered: a field that already has focus (a dialog's) is
    // entered by a click as much as one the click focuses.
    m_pressedField = panelTextFieldAt(contentItem(), press.scenePosition());
    // An open dialog keeps the press from the panel's fields under it.
    if (m_pressedField && !isInPopup(m_pressedField) && hasOpenDialog())
        m_pressedField = nullptr;
    m_isClicking = true;
}

void KorvelPanel::takeKeysForTextEntry()
{
    if (m_wantsKeys && isActive())
        return;
    QQuickItem* focus = activeFocusItem();
    QQuickItem* field = takesText(focus) && focus != m_focusBeforeClick ? focus : m_pressedField.data();
    if (!field)
        return;
    makeKey();
    m_keysForPopup = isInPopup(field);
}

bool KorvelPanel::isPanelOpen() const
{
    return m_rail && m_rail->isRevealed() && m_rail->selectedID();
}

void KorvelPanel::takeKeysForPanel()
{
    m_keysForPopup = false;
    makeKey();
}

void KorvelPanel::focusShownModuleField()
{
    if (!m_root || !isActive() || !isPanelOpen() || !openPopupItems().isEmpty())
        return;
    const QQuickItem* focus = activeFocusItem();
    if (takesText(focus) && focus->isEnabled() && focus->isVisible())
        return;
    QMetaObject::invokeMethod(m_root, "focusShownModule");
}

void KorvelPanel::followFocusOutOfPopup()
{
    if (!m_keysForPopup || m_focusCheckQueued)
        return;
    // Judged once the event that moved focus is done: the press that closes a popover may go
    // on into a field of the panel, which keeps the keys then.
    m_focusCheckQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_focusCheckQueued = false;
            const QQuickItem* focus = activeFocusItem();
            if (!m_keysForPopup || isInPopup(focus))
                return;
            m_keysForPopup = false;
            if (!takesText(focus))
                resignKey();
        },
        Qt::QueuedConnection);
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
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape
        && isInPopup(activeFocusItem())) {
        // Escape closes the popup or dialog that has the keys before it closes the rail's module.
        QQuickWindow::event(event);
        if (event->isAccepted())
            return true;
        return m_callbacks.event && m_callbacks.event(PointerEventType::keyDown, Qt::Key_Escape);
    }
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
        // Qt tells of a lost focus up to 400 ms late: one told while the panel's own activation
        // is on its way or has landed is from before it.
        if (m_activationRequested && isAwaitingActivation(m_previousActiveWindow))
            break;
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
    const bool handled = QQuickWindow::event(event);
    // The press was noted by eventFilter(); a popup's overlay may have taken it, never the release.
    if (isLeftClick && m_isClicking) {
        // A click on a glyph opens its panel on the release.
        if (isPanelOpen()) {
            takeKeysForPanel();
            focusShownModuleField();
        } else {
            takeKeysForTextEntry();
        }
        m_isClicking = event->type() == QEvent::MouseButtonPress;
    }
    if (event->type() == QEvent::FocusIn) {
        m_activationRequested = false;
        if (!m_keysForPopup)
            focusShownModuleField();
    }
    return handled;
}

bool KorvelPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton)
            beginClick(*press);
        // Any press in an open panel, a glyph's included, takes the keys from the other application.
        if (isPanelOpen())
            takeKeysForPanel();
    }
    return false;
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

/*
 * Turns the list of menu entries into a QMenu under a QSystemTrayIcon and reports a chosen entry
 * as an action plus a module id. The constructor builds the icon and the first menu, but nothing
 * appears in the tray before show(). The inputs callback is read at each rebuild and again when
 * the menu opens. That second read touches just two remembered actions, so a changed module list
 * or shortcut label needs rebuildMenu().
 */
#include "App/Shell/KorvelStatusItem.h"

#include "Rendering/Design/Glyphs/CalculatorGlyph.h"
#include "Rendering/Design/Symbols/DockSymbols.h"
#include "Rendering/StatusIcon/KorvelStatusIcon.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QPalette>
#include <QSystemTrayIcon>
#include <QTimer>

namespace korvel {

namespace {

// The menu image of a module; a null icon for none.
QIcon moduleIcon(const QString& moduleID, const QString& symbol)
{
    if (moduleID == QLatin1String("calculator"))
        return CalculatorGlyph::menuIcon(QApplication::palette().color(QPalette::WindowText));
    const QString path = symbolResourcePath(symbol);
    return path.isEmpty() ? QIcon() : QIcon(path);
}

} // namespace

KorvelStatusItem::KorvelStatusItem(std::function<StatusMenuInputs()> inputs, QObject* parent)
    : QObject(parent), m_inputs(std::move(inputs))
{
    m_tray = std::make_unique<QSystemTrayIcon>();
    const auto appearance = KorvelStatusIcon::panelAppearance(QApplication::palette());
    m_tray->setIcon(KorvelStatusIcon::cachedIcon(appearance));
    m_tray->setToolTip(KorvelStatusIcon::accessibleDescription());
    // A left click (StatusNotifierItem's Activate, or a click on the XEmbed icon) opens the menu
    // a right click opens, at the pointer.
    connect(m_tray.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Double clicks, middle clicks and the context request are other reasons and pass by here.
        // The visibility test keeps a click from popping up a menu that is already open.
        if (reason == QSystemTrayIcon::Trigger && m_menu && !m_menu->isVisible())
            m_menu->popup(QCursor::pos());
    });
    // Calls the inputs callback from within the constructor, so whatever the callback reads must
    // be ready by then.
    rebuildMenu();
}

KorvelStatusItem::~KorvelStatusItem()
{
    // Members are destroyed in reverse order, the menu before the icon, so the icon leaves the
    // tray while its menu still exists.
    if (m_tray)
        m_tray->hide();
}

void KorvelStatusItem::show()
{
    m_tray->show();
}

void KorvelStatusItem::rebuildMenu()
{
    auto menu = std::make_unique<QMenu>();
    const StatusMenuInputs inputs = m_inputs();
    for (const StatusMenuEntry& entry : statusMenuEntries(inputs)) {
        if (entry.isSeparator()) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(entry.title);
        if (!entry.shortcut.isEmpty())
            action->setShortcut(QKeySequence(entry.shortcut));
        action->setShortcutVisibleInContextMenu(true);
        action->setVisible(entry.visible);
        action->setEnabled(entry.enabled);
        if (entry.action == StatusMenuAction::showModule)
            action->setIcon(moduleIcon(entry.moduleID, entry.symbol));
        // Repoints the remembered action at the new menu. The old action lives on until the old
        // menu is replaced below.
        if (entry.action == StatusMenuAction::markMoment)
            m_markMoment = action;
        if (entry.action == StatusMenuAction::checkForUpdates)
            m_checkForUpdates = action;
        // The kind and the id are captured by value because the entry belongs to a list that ends
        // with this loop.
        connect(action, &QAction::triggered, this,
                [this, kind = entry.action, moduleID = entry.moduleID] { emit triggered(kind, moduleID); });
    }
    connect(menu.get(), &QMenu::aboutToShow, this, [this] {
        // Directly connected listeners run before the inputs are read again, so whatever they
        // change already counts in the refreshed entries.
        emit aboutToShow();
        refreshLiveEntries();
    });
    connect(menu.get(), &QMenu::aboutToHide, this, [this] {
        // A chosen item's action runs after the menu hides; it still needs the menu's target.
        QTimer::singleShot(0, this, &KorvelStatusItem::closed);
    });
    m_tray->setContextMenu(menu.get());
    m_menu = std::move(menu); // the old menu goes only after the tray holds the new one
}

void KorvelStatusItem::refreshLiveEntries()
{
    const StatusMenuInputs inputs = m_inputs();
    if (m_markMoment) {
        // A scratch entry: the update function writes only its state fields, which are then copied
        // to the live action.
        StatusMenuEntry entry;
        updateMarkMomentEntry(entry, inputs);
        m_markMoment->setVisible(entry.visible);
        m_markMoment->setEnabled(entry.enabled);
    }
    if (m_checkForUpdates) {
        StatusMenuEntry entry;
        updateCheckForUpdatesEntry(entry, inputs);
        m_checkForUpdates->setEnabled(entry.enabled);
    }
}

} // namespace korvel

#include "moc_KorvelStatusItem.cpp"

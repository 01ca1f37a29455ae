#include "App/Shell/KorvelStatusItem.h"

#include "Rendering/StatusIcon/KorvelStatusIcon.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

namespace korvel {

KorvelStatusItem::KorvelStatusItem(Hooks hooks, QObject* parent) : QObject(parent), m_hooks(std::move(hooks))
{
    m_tray = std::make_unique<QSystemTrayIcon>();
    const auto appearance = KorvelStatusIcon::panelAppearance(QApplication::palette());
    m_tray->setIcon(KorvelStatusIcon::cachedIcon(appearance));
    m_tray->setToolTip(KorvelStatusIcon::accessibleDescription());
    rebuildMenu();
}

KorvelStatusItem::~KorvelStatusItem()
{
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
    const StatusMenuInputs inputs = m_hooks.inputs();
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
        if (entry.action == StatusMenuAction::showModule && m_hooks.moduleIcon)
            action->setIcon(m_hooks.moduleIcon(entry.moduleID, entry.symbol));
        if (entry.action == StatusMenuAction::markMoment)
            m_markMoment = action;
        if (entry.action == StatusMenuAction::checkForUpdates)
            m_checkForUpdates = action;
        connect(action, &QAction::triggered, this,
                [this, kind = entry.action, moduleID = entry.moduleID] { m_hooks.perform(kind, moduleID); });
    }
    connect(menu.get(), &QMenu::aboutToShow, this, [this] {
        if (m_hooks.menuWillOpen)
            m_hooks.menuWillOpen();
        refreshLiveEntries();
    });
    connect(menu.get(), &QMenu::aboutToHide, this, [this] {
        // A chosen item's action runs after the menu hides; it still needs the menu's target.
        QTimer::singleShot(0, this, [this] {
            if (m_hooks.menuDidClose)
                m_hooks.menuDidClose();
        });
    });
    m_tray->setContextMenu(menu.get());
    m_menu = std::move(menu); // the old menu goes only after the tray holds the new one
}

void KorvelStatusItem::refreshLiveEntries()
{
    const StatusMenuInputs inputs = m_hooks.inputs();
    if (m_markMoment) {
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

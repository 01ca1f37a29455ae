#pragma once
// The tray item and its menu. The menu is rebuilt whole from the entries it is given;
// when it opens it asks for the current inputs once more to show "Mark moment" as the
// recording stands, and it reports opening and closing for the rails' menu tracking.

#include "App/Shell/KorvelStatusMenu.h"

#include <QObject>
#include <QIcon>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace korvel {

class KorvelStatusItem : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<StatusMenuInputs()> inputs;
        std::function<void(StatusMenuAction action, const QString& moduleID)> perform;
        std::function<void()> menuWillOpen;
        std::function<void()> menuDidClose; // on the next event-loop turn after closing
        // The menu image of a module; a null icon for none.
        std::function<QIcon(const QString& moduleID, const QString& symbol)> moduleIcon;
    };

    explicit KorvelStatusItem(Hooks hooks, QObject* parent = nullptr);
    ~KorvelStatusItem() override;

    // Shows the item in the tray, when the desktop has one.
    void show();
    void rebuildMenu();
    QMenu* menu() const { return m_menu.get(); }

private:
    // The entries whose state is read when the menu opens.
    void refreshLiveEntries();

    Hooks m_hooks;
    std::unique_ptr<QSystemTrayIcon> m_tray;
    std::unique_ptr<QMenu> m_menu;
    QPointer<QAction> m_markMoment;
    QPointer<QAction> m_checkForUpdates;
};

} // namespace korvel

#pragma once
// The tray item and its menu, which a left click opens as a right click does. The menu is
// rebuilt whole from the entries it is given; when it opens it asks for the current inputs
// once more to show "Mark moment" as the recording stands, and it signals opening and closing
// for the rails' menu tracking.

#include "App/Shell/KorvelStatusMenu.h"

#include <QObject>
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
    // `inputs` answers what the menu shows now.
    explicit KorvelStatusItem(std::function<StatusMenuInputs()> inputs, QObject* parent = nullptr);
    ~KorvelStatusItem() override;

    // Shows the item in the tray, when the desktop has one.
    void show();
    void rebuildMenu();
    QMenu* menu() const { return m_menu.get(); }

signals:
    void triggered(StatusMenuAction action, const QString& moduleID);
    void aboutToShow();
    // On the next event-loop turn after the menu hid, once a chosen entry's action has run.
    void closed();

private:
    // The entries whose state is read when the menu opens.
    void refreshLiveEntries();

    std::function<StatusMenuInputs()> m_inputs;
    std::unique_ptr<QSystemTrayIcon> m_tray;
    std::unique_ptr<QMenu> m_menu;
    QPointer<QAction> m_markMoment;
    QPointer<QAction> m_checkForUpdates;
};

} // namespace korvel

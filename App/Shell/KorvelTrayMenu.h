#pragma once
// The tray menu in the running shell: the status item with the enabled modules in the user's
// order, the menu's actions on the rail of the display it was opened on, and the rails' menu
// tracking while it is open. What belongs to other windows it asks for by signal.

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

namespace korvel {

class ClipboardWriter;
class KorvelHotKeys;
class KorvelModel;
class KorvelRails;
class KorvelStatusItem;
class KorvelSupportLinkOpener;
class KorvelUpdates;
class LinkOpener;
enum class StatusMenuAction;
struct StatusMenuInputs;

class KorvelTrayMenu : public QObject {
    Q_OBJECT
public:
    // Everything given outlives the menu. The guides and the feedback mail leave through
    // `links`; the address of one that no application opens can be copied to `clipboard`.
    KorvelTrayMenu(KorvelModel& model, KorvelHotKeys& hotKeys, KorvelUpdates& updates, LinkOpener& links,
                   ClipboardWriter& clipboard, QObject* parent = nullptr);
    ~KorvelTrayMenu() override;

    // The rails the menu acts on; none until they exist.
    void setRails(KorvelRails* rails);
    // Shows the item in the tray, when the desktop has one.
    void show();
    // Takes the item out of the tray.
    void hide();
    // Null while hidden.
    KorvelStatusItem* statusItem() const { return m_statusItem.get(); }

    // Menu actions on the rail of the display the user works on; while no display has a
    // rail, each asks for settings.
    void showKorvel();
    void togglePin();
    void showModule(const QString& moduleID);
    void perform(StatusMenuAction action, const QString& moduleID);
    StatusMenuInputs inputs() const;

signals:
    void settingsRequested();
    void meetingSearchRequested();
    void onboardingRequested();
    void quitRequested();

private:
    void modulesMaybeChanged();

    KorvelModel& m_model;
    KorvelHotKeys& m_hotKeys;
    KorvelUpdates& m_updates;
    std::unique_ptr<KorvelSupportLinkOpener> m_supportLinks;
    QPointer<KorvelRails> m_rails;
    std::unique_ptr<KorvelStatusItem> m_statusItem;
    QStringList m_moduleIDs;
};

} // namespace korvel

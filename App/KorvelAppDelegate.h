#pragma once
// Creates and keeps everything the running application needs and answers the
// application's life-cycle events.

#include <QObject>

#include <memory>

namespace korvel {

class UserDefaults;
class KorvelRailController;
class KorvelModel;

class KorvelAppDelegate : public QObject {
    Q_OBJECT
public:
    explicit KorvelAppDelegate(UserDefaults& standardDefaults, QObject* parent = nullptr);
    ~KorvelAppDelegate() override;

    KorvelModel& model() { return *m_model; }

    void applicationDidFinishLaunching();
    void applicationWillTerminate();

    // The rail a menu command acts on; null while no display has a rail.
    KorvelRailController* targetRail(bool forMenu);

    void showSettings();
    // Reveals the target rail without opening a module, or opens settings when there is none.
    void showKorvel();

signals:
    void settingsRequested();

private:
    std::unique_ptr<KorvelModel> m_model;
    bool m_launched = false;
};

} // namespace korvel

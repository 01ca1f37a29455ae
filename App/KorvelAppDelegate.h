#pragma once
// Creates and keeps everything the running application needs and answers the
// application's life-cycle events.

#include <QObject>

#include <memory>

namespace korvel {

class KorvelModel;
class PlatformServices;
class UserDefaults;

class KorvelAppDelegate : public QObject {
    Q_OBJECT
public:
    KorvelAppDelegate(UserDefaults& standardDefaults, PlatformServices& services, QObject* parent = nullptr);
    ~KorvelAppDelegate() override;

    KorvelModel& model() { return *m_model; }
    PlatformServices& services() { return m_services; }

    void applicationDidFinishLaunching();
    void applicationWillTerminate();

    void showSettings();
    // Reveals a rail without opening a module; while no display has a rail, opens settings.
    void showKorvel();

signals:
    void settingsRequested();

private:
    PlatformServices& m_services;
    std::unique_ptr<KorvelModel> m_model;
    bool m_launched = false;
};

} // namespace korvel

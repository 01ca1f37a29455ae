#pragma once
// Creates and keeps everything the running application needs and answers the
// application's life-cycle events.

#include <QObject>

#include <memory>

namespace korvel {

class KorvelDisplayPreferences;
class KorvelModel;
class KorvelRails;
class PlatformServices;
class UserDefaults;

class KorvelAppDelegate : public QObject {
    Q_OBJECT
public:
    KorvelAppDelegate(UserDefaults& standardDefaults, PlatformServices& services, QObject* parent = nullptr);
    ~KorvelAppDelegate() override;

    KorvelModel& model() { return *m_model; }
    KorvelDisplayPreferences& displays() { return *m_displays; }
    // The rails of all displays; null before launch has finished.
    KorvelRails* rails() { return m_rails.get(); }
    PlatformServices& services() { return m_services; }

    void applicationDidFinishLaunching();
    void applicationWillTerminate();

    void showSettings();
    // Menu actions on the rail of the display the user works on; while no display has a
    // rail, each opens settings.
    void showKorvel();
    void togglePin();
    void showModule(const QString& moduleID);

signals:
    void settingsRequested();

private:
    PlatformServices& m_services;
    std::unique_ptr<KorvelModel> m_model;
    std::unique_ptr<KorvelDisplayPreferences> m_displays;
    std::unique_ptr<KorvelRails> m_rails;
    bool m_launched = false;
};

} // namespace korvel

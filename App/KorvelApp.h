#pragma once
// The application object: it owns the delegate, which does all real work.

#include "App/KorvelAppDelegate.h"

#include <QObject>

#include <memory>

namespace korvel {

class PlatformServices;
class UserDefaults;

class KorvelApp : public QObject {
    Q_OBJECT
public:
    KorvelApp(UserDefaults& standardDefaults, PlatformServices& services, QObject* parent = nullptr);
    ~KorvelApp() override;

    KorvelAppDelegate& delegate() { return *m_delegate; }

private:
    std::unique_ptr<KorvelAppDelegate> m_delegate;
};

} // namespace korvel

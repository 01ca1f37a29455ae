#pragma once
// SessionPresence through systemd-logind (PrepareForSleep, the session's Active and LockedHint)
// and org.freedesktop.ScreenSaver (ActiveChanged) on D-Bus. Signals are matched by service
// name, so only the name's real owner is heard; a bus or object that cannot be reached
// reports nothing.

#include "Platform/SessionPresence/SessionPresence.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <memory>

namespace korvel {

class LogindSessionPresence final : public QObject, public SessionPresence {
    Q_OBJECT
public:
    // `onSessionBus` talks to a logind on the session bus instead of the system bus (tests
    // run a stand-in there).
    explicit LogindSessionPresence(bool onSessionBus = false, QObject* parent = nullptr);
    ~LogindSessionPresence() override;

    void watch(Handlers handlers) override;

private slots:
    void prepareForSleep(bool goingToSleep);
    void sessionPropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);
    void screenSaverActiveChanged(bool active);

private:
    void readSessionProperty(const QString& name);

    bool m_onSessionBus;
    Handlers m_handlers;
    QString m_sessionPath;
    bool m_locked = false;
    bool m_screenSaverActive = false;
};

} // namespace korvel

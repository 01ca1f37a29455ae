#pragma once
// Launch at login: registers the application on the first run, and lets the settings
// switch it on and off while showing the state and the last error. The Boolean under
// "korvel.loginItem.initialized" records that the first-run decision has been made
// (by start() or by the user's switch); it is never reset. Main thread only.

#include "Shared/LoginItem/LoginItemService.h"

#include <QObject>
#include <QString>

namespace korvel {

class UserDefaults;

class KorvelLoginItemController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ isEnabled NOTIFY statusChanged)
    Q_PROPERTY(bool requiresApproval READ requiresApproval NOTIFY statusChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)

public:
    using Status = LoginItemService::Status;
    static constexpr const char* initializationKey = "korvel.loginItem.initialized";

    // Reads the service's status; the service outlives the controller.
    KorvelLoginItemController(UserDefaults& defaults, LoginItemService& service, QObject* parent = nullptr);

    Status status() const { return m_status; }
    bool isEnabled() const { return m_status == Status::enabled; }
    bool requiresApproval() const { return m_status == Status::requiresApproval; }
    // The last failed change's description; empty at first and after a success.
    const QString& errorMessage() const { return m_errorMessage; }

    // Refreshes the state and, on the first run only, registers when not registered.
    void start();
    // The user's switch.
    Q_INVOKABLE void setEnabled(bool enabled);
    // Reads the status again and clears the error (when the settings window opens).
    Q_INVOKABLE void refresh();
    // Shows where the user manages login items.
    Q_INVOKABLE void openSettings() { m_service.openSettings(); }

signals:
    void statusChanged();
    void errorMessageChanged();

private:
    void setStatus(Status status);
    void setErrorMessage(const QString& message);
    template <typename Action>
    void applyChange(Action action);

    UserDefaults& m_defaults;
    LoginItemService& m_service;
    Status m_status;
    QString m_errorMessage;
};

} // namespace korvel

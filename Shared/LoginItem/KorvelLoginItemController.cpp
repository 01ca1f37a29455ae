/*
 * Mirrors the login item service's status and the last error as properties the settings can
 * observe. Changes run through applyChange(), which turns a failure into the error message and
 * then reads the status back, so the state shown is what the service reports and not what was
 * asked for.
 */
#include "Shared/LoginItem/KorvelLoginItemController.h"

#include "Core/KorvelError.h"
#include "Core/Log.h"
#include "Core/UserDefaults.h"

#include <QCoreApplication>

namespace korvel {

KorvelLoginItemController::KorvelLoginItemController(UserDefaults& defaults, LoginItemService& service,
                                                     QObject* parent)
    : QObject(parent), m_defaults(defaults), m_service(service), m_status(service.status())
{
}

void KorvelLoginItemController::refresh()
{
    setErrorMessage({});
    setStatus(m_service.status());
}

void KorvelLoginItemController::start()
{
    refresh();
    if (m_defaults.boolOr(initializationKey, false))
        return;
    // Set before the attempt, so a failed registration is not tried again at the next start.
    m_defaults.setBool(initializationKey, true);
    if (m_status == Status::notRegistered || m_status == Status::notFound)
        applyChange([this] { m_service.registerItem(); });
}

void KorvelLoginItemController::setEnabled(bool enabled)
{
    // Recorded here too, so that a later start() does not undo the user's choice.
    m_defaults.setBool(initializationKey, true);
    // The status may have changed outside the application, and the branches below depend on it.
    refresh();
    if (enabled) {
        if (m_status == Status::requiresApproval)
            m_service.openSettings();
        else if (m_status != Status::enabled)
            applyChange([this] { m_service.registerItem(); });
    } else if (m_status == Status::enabled || m_status == Status::requiresApproval) {
        applyChange([this] { m_service.unregisterItem(); });
    }
}

template <typename Action>
void KorvelLoginItemController::applyChange(Action action)
{
    // No exception leaves this method, so callers learn of a failure only through errorMessage().
    try {
        action();
        setErrorMessage({});
    } catch (...) {
        const QString message = messageOf(
            std::current_exception(),
            QCoreApplication::translate("KorvelLoginItemController", "Launch at login could not be changed.",
                                        "Error when the login item could not be changed for an unknown reason"));
        qCWarning(lcApp) << "Login item change failed:" << message;
        setErrorMessage(message);
    }
    setStatus(m_service.status());
}

void KorvelLoginItemController::setStatus(Status status)
{
    if (status == m_status)
        return;
    // Stored before the signal, so that slots read the new status.
    m_status = status;
    emit statusChanged();
}

void KorvelLoginItemController::setErrorMessage(const QString& message)
{
    if (message == m_errorMessage)
        return;
    m_errorMessage = message;
    emit errorMessageChanged();
}

} // namespace korvel

#include "moc_KorvelLoginItemController.cpp"

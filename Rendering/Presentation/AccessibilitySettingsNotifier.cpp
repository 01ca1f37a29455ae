/*
 * Creates the one notifier on first use; the thread making that first call becomes the notifier's
 * own, so announcements from other threads need its event loop running.
 */
#include "Rendering/Presentation/AccessibilitySettingsNotifier.h"

#include <QMetaObject>

namespace korvel {

AccessibilitySettingsNotifier& AccessibilitySettingsNotifier::shared()
{
    static AccessibilitySettingsNotifier notifier;
    return notifier;
}

void AccessibilitySettingsNotifier::announce()
{
    QMetaObject::invokeMethod(this, &AccessibilitySettingsNotifier::changed, Qt::AutoConnection);
}

} // namespace korvel

#include "moc_AccessibilitySettingsNotifier.cpp"

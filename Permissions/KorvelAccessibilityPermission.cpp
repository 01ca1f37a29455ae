#include "Permissions/KorvelAccessibilityPermission.h"

#include <QCoreApplication>

namespace korvel::KorvelAccessibilityPermission {

QString listName()
{
    //: Name of the system settings list that lets apps control the computer
    return QCoreApplication::translate("KorvelAccessibilityPermission", "Accessibility");
}

} // namespace korvel::KorvelAccessibilityPermission

#pragma once
// The name of the desktop's list where an application is allowed to send synthetic input.

#include <QString>

namespace korvel::KorvelAccessibilityPermission {

// The localised list name, looked up each time.
QString listName();

} // namespace korvel::KorvelAccessibilityPermission

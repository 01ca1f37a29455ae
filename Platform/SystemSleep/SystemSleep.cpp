/*
 * Defines the interface's destructor out of line, which gives its vtable one home.
 */
#include "Platform/SystemSleep/SystemSleep.h"

namespace korvel {

SystemSleep::~SystemSleep() = default;

} // namespace korvel

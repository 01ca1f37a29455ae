/*
 * Defines, once for the program, the category its header declares.
 */
#include "Platform/Calendar/CalendarLog.h"

KORVEL_DEFINE_LOG(lcCalendar, "Calendar")

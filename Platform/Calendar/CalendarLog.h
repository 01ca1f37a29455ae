#pragma once
// The log category of the calendar folders and the agenda store.

#include "Core/Log.h"

KORVEL_DECLARE_LOG(lcCalendar)

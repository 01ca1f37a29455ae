#include "Modules/Calendar/CalendarMotion.h"

// Its meta-object code, compiled with the folder's other sources.
#include "moc_CalendarMotion.cpp"

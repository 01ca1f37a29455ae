#include "Modules/Calendar/CalendarStore.h"

// Its meta-object code, compiled with the folder's other sources.
#include "moc_CalendarStore.cpp"

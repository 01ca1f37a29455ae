#include "Modules/Calendar/CalendarAgendaStore.h"

// Its meta-object code, compiled with the folder's other sources.
#include "moc_CalendarAgendaStore.cpp"

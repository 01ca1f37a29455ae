#include "Platform/Calendar/CalendarFolderWatch.h"

// Its meta-object code, compiled with the folder's other sources.
#include "moc_CalendarFolderWatch.cpp"

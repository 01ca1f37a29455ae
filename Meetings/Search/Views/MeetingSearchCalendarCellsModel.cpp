#include "Meetings/Search/Views/MeetingSearchCalendarCellsModel.h"

// Its meta-object code, compiled with the folder's other sources.
#include "moc_MeetingSearchCalendarCellsModel.cpp"

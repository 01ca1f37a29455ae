#include "Meetings/Detail/ActionItems/MeetingActionRowsModel.h"

// Its meta-object code, compiled with the folder's other sources.
#include "moc_MeetingActionRowsModel.cpp"

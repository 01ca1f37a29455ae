#include "Meetings/Store/MeetingActions.h"

// Its meta-object code, compiled with the folder's other sources.
#include "moc_MeetingActions.cpp"

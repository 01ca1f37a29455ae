#include "Meetings/Store/MeetingCallWatch.h"

// Its meta-object code, compiled with the folder's other sources.
#include "moc_MeetingCallWatch.cpp"

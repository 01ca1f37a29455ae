#include "Meetings/Store/MeetingPlaybackControl.h"

// Its meta-object code, compiled with the folder's other sources.
#include "moc_MeetingPlaybackControl.cpp"

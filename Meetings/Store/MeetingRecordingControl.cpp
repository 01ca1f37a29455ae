#include "Meetings/Store/MeetingRecordingControl.h"

// Its meta-object code, compiled with the folder's other sources.
#include "moc_MeetingRecordingControl.cpp"

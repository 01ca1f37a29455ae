#include "Meetings/Recording/MeetingScheduledRecordingController.h"

// Its meta-object code, compiled with the folder's other sources.
#include "moc_MeetingScheduledRecordingController.cpp"

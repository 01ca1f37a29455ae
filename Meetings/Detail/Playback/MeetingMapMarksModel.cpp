#include "Meetings/Detail/Playback/MeetingMapMarksModel.h"

// Its meta-object code, compiled with the folder's other sources.
#include "moc_MeetingMapMarksModel.cpp"

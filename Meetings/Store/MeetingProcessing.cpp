#include "Meetings/Store/MeetingProcessing.h"

// Its meta-object code, compiled with the folder's other sources.
#include "moc_MeetingProcessing.cpp"

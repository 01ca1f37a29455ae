#include "Meetings/Store/MeetingStore.h"

// Its meta-object code, compiled with the folder's other sources.
#include "moc_MeetingStore.cpp"

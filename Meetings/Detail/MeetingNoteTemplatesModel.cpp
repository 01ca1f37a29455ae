#include "Meetings/Detail/MeetingNoteTemplatesModel.h"

// Its meta-object code, compiled with the folder's other sources.
#include "moc_MeetingNoteTemplatesModel.cpp"

#include "Meetings/Brief/MeetingBriefActionsModel.h"

// Its meta-object code, compiled with the folder's other sources.
#include "moc_MeetingBriefActionsModel.cpp"

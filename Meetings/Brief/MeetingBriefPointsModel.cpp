#include "Meetings/Brief/MeetingBriefPointsModel.h"

// Its meta-object code, compiled with the folder's other sources.
#include "moc_MeetingBriefPointsModel.cpp"

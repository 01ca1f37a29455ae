#include "Meetings/Detail/People/MeetingPeopleChipsModel.h"

// Its meta-object code, compiled with the folder's other sources.
#include "moc_MeetingPeopleChipsModel.cpp"

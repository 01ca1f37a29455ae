#include "Meetings/Detail/Common/MeetingDetailServices.h"

// Its meta-object code, compiled with the folder's other sources.
#include "moc_MeetingDetailServices.cpp"

#include "Meetings/Detail/Topics/MeetingLibraryTopicsModel.h"

// Its meta-object code, compiled with the folder's other sources.
#include "moc_MeetingLibraryTopicsModel.cpp"

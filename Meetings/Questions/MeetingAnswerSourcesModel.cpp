#include "Meetings/Questions/MeetingAnswerSourcesModel.h"

// Its meta-object code, compiled with the folder's other sources.
#include "moc_MeetingAnswerSourcesModel.cpp"

#include "Meetings/Detail/Topics/MeetingTopicCardsModel.h"

// Its meta-object code, compiled with the folder's other sources.
#include "moc_MeetingTopicCardsModel.cpp"

#include "Meetings/Views/MeetingVocabularyRowsModel.h"

// Its meta-object code, compiled with the folder's other sources.
#include "moc_MeetingVocabularyRowsModel.cpp"

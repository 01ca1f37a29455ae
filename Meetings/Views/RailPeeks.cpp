#include "Meetings/Views/RailPeeks.h"

// Its meta-object code, compiled with the folder's other sources.
#include "moc_RailPeeks.cpp"

#include "Modules/Reminders/LinkedReminders.h"

// Its meta-object code, compiled with the folder's other sources.
#include "moc_LinkedReminders.cpp"

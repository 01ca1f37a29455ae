#include "Modules/Reminders/RemindersStore.h"

// Its meta-object code, compiled with the folder's other sources.
#include "moc_RemindersStore.cpp"

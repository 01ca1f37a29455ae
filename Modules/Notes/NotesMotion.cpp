#include "Modules/Notes/NotesMotion.h"

// Its meta-object code, compiled with the folder's other sources.
#include "moc_NotesMotion.cpp"

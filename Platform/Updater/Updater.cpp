#include "Platform/Updater/Updater.h"

// Its meta-object code, compiled with the folder's other sources.
#include "moc_Updater.cpp"

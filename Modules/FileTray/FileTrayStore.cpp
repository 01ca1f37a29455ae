#include "Modules/FileTray/FileTrayStore.h"

// Its meta-object code, compiled with the folder's other sources.
#include "moc_FileTrayStore.cpp"

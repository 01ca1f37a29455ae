#include "Modules/FileTray/FileTrayPanelStore.h"

// Its meta-object code, compiled with the folder's other sources.
#include "moc_FileTrayPanelStore.cpp"

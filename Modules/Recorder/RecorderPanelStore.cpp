#include "Modules/Recorder/RecorderPanelStore.h"

// Its meta-object code, compiled with the folder's other sources.
#include "moc_RecorderPanelStore.cpp"

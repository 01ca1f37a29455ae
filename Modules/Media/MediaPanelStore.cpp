#include "Modules/Media/MediaPanelStore.h"

// Its meta-object code, compiled with the folder's other sources.
#include "moc_MediaPanelStore.cpp"

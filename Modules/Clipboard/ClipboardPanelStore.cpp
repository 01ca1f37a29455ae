#include "Modules/Clipboard/ClipboardPanelStore.h"

// Its meta-object code, compiled with the folder's other sources.
#include "moc_ClipboardPanelStore.cpp"

#include "Modules/Clipboard/ClipboardStore.h"

// Its meta-object code, compiled with the folder's other sources.
#include "moc_ClipboardStore.cpp"

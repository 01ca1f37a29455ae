#include "Platform/Clipboard/ClipboardReader.h"

// Its meta-object code, compiled with the folder's other sources.
#include "moc_ClipboardReader.cpp"

#include "Modules/Media/MediaStore.h"

// Its meta-object code, compiled with the folder's other sources.
#include "moc_MediaStore.cpp"

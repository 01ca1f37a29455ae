#include "Shared/Catalog/KorvelModule.h"

// Its meta-object code, compiled with the folder's other sources.
#include "moc_KorvelModule.cpp"

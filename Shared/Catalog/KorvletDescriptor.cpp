#include "Shared/Catalog/KorvletDescriptor.h"

// Its meta-object code, compiled with the folder's other sources.
#include "moc_KorvletDescriptor.cpp"

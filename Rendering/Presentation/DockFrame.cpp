#include "Rendering/Presentation/DockFrame.h"

// Its meta-object code, compiled with the folder's other sources.
#include "moc_DockFrame.cpp"

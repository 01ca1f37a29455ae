#include "App/Rail/Activity/DockActivitySettings.h"

// Its meta-object code, compiled with the folder's other sources.
#include "moc_DockActivitySettings.cpp"

#include "App/Rail/RailCurve.h"

// Its meta-object code, compiled with the folder's other sources.
#include "moc_RailCurve.cpp"

#include "Modules/Calculator/CalculatorStore.h"

// Its meta-object code, compiled with the folder's other sources.
#include "moc_CalculatorStore.cpp"

/*
 * Defines the two logging categories that the core code shares.
 */
#include "Core/Log.h"

KORVEL_DEFINE_LOG(lcApp, "App")
KORVEL_DEFINE_LOG(lcStorage, "Storage")

#include "Rendering/Design/WindowStyle/KorvelSettingsLayout.h"

#include "moc_KorvelSettingsLayout.cpp"

#include "Rendering/Design/Glyphs/DockGlyphActivity.h"

// Its meta-object code, compiled with the folder's other sources.
#include "moc_DockGlyphActivity.cpp"

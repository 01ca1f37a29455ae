#pragma once
// Whether this computer has a graphics processor that renders for Qt Quick.

#include <QString>

namespace korvel {

// True when `driDirectory` holds a DRM render node ("renderD128" and on). Without one,
// OpenGL is drawn on the processor by Mesa's software driver.
bool hasRenderNode(const QString& driDirectory = QStringLiteral("/dev/dri"));

} // namespace korvel

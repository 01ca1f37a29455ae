/*
 * Finds render nodes by name; QDir::System makes the listing include device nodes, which are not
 * regular files.
 */
#include "Platform/GraphicsDevice.h"

#include <QDir>

namespace korvel {

bool hasRenderNode(const QString& driDirectory)
{
    return !QDir(driDirectory).entryList({QStringLiteral("renderD*")}, QDir::System | QDir::Files).isEmpty();
}

} // namespace korvel

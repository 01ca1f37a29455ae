#pragma once
// The one table from symbol names to the SVG icons drawn for Korvel (Resources/Symbols).

#include <QString>
#include <QStringList>

namespace korvel {

// The resource path of the symbol's icon, or empty for an unknown name.
QString symbolResourcePath(const QString& name);
// Every name the table knows.
QStringList symbolNames();

} // namespace korvel

#pragma once
// Stable display keys: a name-based UUID of what identifies the monitor, so the key survives
// reboots and re-plugging.

#include <QByteArray>
#include <QString>

namespace korvel {

// The key of a monitor from its EDID block; when the EDID serial number is 0 the connector
// name joins the input so two identical monitors get two keys. Empty when `edid` is not an
// EDID block.
QString displayKeyFromEdid(const QByteArray& edid, const QString& connector);
// The key of a monitor without EDID, from what the windowing system tells about it.
QString displayKeyFromDescription(const QString& manufacturer, const QString& model, const QString& serialNumber,
                                  const QString& name);
// Connector names of panels built into the computer ("eDP", "LVDS", "DSI" and their numbered forms).
bool isBuiltInConnector(const QString& connector);

} // namespace korvel

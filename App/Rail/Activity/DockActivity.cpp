/*
 * Copies the glyphs into a QVariantMap keyed by module id for the Qt property.
 */
#include "App/Rail/Activity/DockActivity.h"

namespace korvel {

QVariantMap DockActivity::glyphMap() const
{
    QVariantMap map;
    for (const auto& [moduleID, glyph] : glyphs())
        map.insert(moduleID, QVariant::fromValue(glyph));
    return map;
}

} // namespace korvel

#include "moc_DockActivity.cpp"

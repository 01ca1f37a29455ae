/*
 * Hands calls from QML to the free functions of the `glyph` and `counter` namespaces and keeps no
 * state in between. An opacity takes two steps: one rule decides whether the glyph is emphasised,
 * and `tintOpacity` turns that answer and the colour flag into a number. Only the enumerator's
 * name and the number of counter places are worked out here.
 */
#include "Rendering/Design/Glyphs/GlyphRules.h"

#include "Rendering/Design/Glyphs/DockCounterLayout.h"

#include <QMetaEnum>

namespace korvel {

double GlyphRules::moduleOpacity(bool isSelected, bool isHovered, bool isActive, bool usesColor) const
{
    return glyph::tintOpacity(glyph::moduleEmphasised(isSelected, isHovered, isActive), usesColor);
}

double GlyphRules::activityOpacity(const QString& kind, const DockGlyphActivity& activity, bool isSelected,
                                   bool isHovered, bool usesColor) const
{
    return glyph::tintOpacity(glyph::activityEmphasised(kind, activity.kind, isSelected, isHovered), usesColor);
}

QString GlyphRules::recordingLabel(int elapsed, bool isPaused) const { return glyph::recordingLabel(elapsed, isPaused); }

QString GlyphRules::mediaLabel(int elapsed, bool isPlaying) const { return glyph::mediaLabel(elapsed, isPlaying); }

QString GlyphRules::caseName(const DockGlyphActivity& activity) const
{
    // The string comes from the enum's meta-object, so renaming an enumerator also changes what
    // QML has to compare with. A value without an enumerator has a null key and gives an empty
    // string.
    return QString::fromLatin1(QMetaEnum::fromType<DockGlyphActivity::Kind>().valueToKey(int(activity.kind)));
}

QString GlyphRules::characterAtPlace(const QString& text, int place) const
{
    return counter::characterAtPlace(text, place);
}

bool GlyphRules::isSeparator(const QString& character) const { return counter::isSeparator(character); }

double GlyphRules::counterCellWidth(const QString& character, double fontSize) const
{
    return counter::cellWidth(character, fontSize);
}

double GlyphRules::counterCellHeight(double fontSize) const { return counter::cellHeight(fontSize); }

int GlyphRules::rollDirection(int oldValue, int newValue) const { return counter::rollDirection(oldValue, newValue); }

QMatrix4x4 GlyphRules::rollTransform(double t, double fontSize, double cellWidth) const
{
    return counter::rollTransform(t, fontSize, cellWidth);
}

// Never fewer than 8: "12:34" has 5 characters and gets 8 places, a text of 10 characters gets 10.
int GlyphRules::counterPlaces(const QString& text) const { return std::max<int>(int(text.size()), 8); }

} // namespace korvel

#include "moc_GlyphRules.cpp"

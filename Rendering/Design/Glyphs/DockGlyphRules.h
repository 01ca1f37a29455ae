#pragma once
// The rules the module glyph and the activity glyphs draw by: which symbol a module shows,
// how strongly its accent is tinted, the texts of the glyphs and the sizes of each layout.

#include "Rendering/Design/Glyphs/DockGlyphActivity.h"

#include <QString>

namespace korvel {

enum class DockActivityGlyphLayout { rail, peek };

namespace glyph {

// The symbol of a module's resting glyph; unknown modules show the clipboard's.
QString moduleSymbol(const QString& kind);
// The symbol of a count badge: folder for "files", checklist for "reminders", else clipboard.
QString countSymbol(const QString& kind);

// Opacity of the accent: 1.0 / 0.94 emphasised, 0.92 / 0.67 at rest (colour / monochrome).
double tintOpacity(bool emphasised, bool usesColor);
// The activity glyph is emphasised when selected or hovered, for every live agenda or
// recording case, and for a count on "reminders".
bool activityEmphasised(const QString& kind, DockGlyphActivity::Kind activity, bool isSelected, bool isHovered);
// The resting glyph is emphasised when selected, hovered or active.
bool moduleEmphasised(bool isSelected, bool isHovered, bool isActive);
// The recorder's red dot shows only on an active "recorder" glyph.
bool showsRecordingDot(const QString& kind, bool isActive);

// "%02d:%02d" of whole minutes (not capped) and seconds; negative reads "00:00".
QString minutesSeconds(int seconds);
// Accessibility labels.
QString countLabel(const QString& kind, int count);
QString eventLabel(int secondsRemaining);
QString recordingLabel(int elapsed, bool isPaused);
QString stopCountdownLabel(int secondsRemaining);
QString mediaLabel(int elapsed, bool isPlaying);
QString callLabel(const QString& appName);

// Sizes by layout.
double cellSize(DockActivityGlyphLayout layout);
double calendarFrameSize(DockActivityGlyphLayout layout);
double buttonSpacing(DockActivityGlyphLayout layout);
double callNameWidth(DockActivityGlyphLayout layout);
double buttonHeight(DockActivityGlyphLayout layout, bool isSelected);

// The call application's name shrinks to this fraction of its size before it is cut.
inline constexpr double callNameMinimumScale = 0.7;

} // namespace glyph
} // namespace korvel

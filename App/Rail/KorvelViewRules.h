#pragma once
// The numbers and texts of the rail's root view: the strip's size and each item's offset,
// where the composition places and fades the strip, the peek and the panel for one frame,
// how far a rail item follows the pull, and the tooltips, accessibility texts and menu
// entries. The QML views only lay these out.

#include "Rendering/Presentation/DockFrame.h"

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvel {

class DockPanelLayer;

namespace railview {

inline constexpr double canvasWidth = 548;
inline constexpr double canvasHeight = 720;
inline constexpr QSizeF canvasSize{canvasWidth, canvasHeight};
inline constexpr double itemPitch = 52;
inline constexpr double railPadding = 12;
inline constexpr double itemWidth = 72;
inline constexpr QSizeF peekSize{68, 92};
inline constexpr double panelWidth = 384;
inline constexpr double panelCornerRadius = 27;
// The pull gesture starts after this many points and commits at or below this translation.
inline constexpr double pullStart = 8;
inline constexpr double pullCommit = -48;
// A rail item follows the pull by this share of the stretch where the pull is strongest.
inline constexpr double pullFollow = 0.36;

// 52 n + 24 for n modules.
double railHeight(qsizetype moduleCount);
// Distance from the rail's centre to the centre of the module's item, negative upwards;
// 0 for an absent id or one not among `moduleIDs`.
double sourceOffset(const QStringList& moduleIDs, const std::optional<QString>& moduleID);

// Where the three pieces of the rail's body are drawn for one frame, in canvas points.
struct Composition {
    QPainterPath shell;      // the glass surface and the clip of everything
    QPainterPath railClip;   // the rail outline: clip of the strip and the peek
    QPainterPath panelClip;  // the card's rounded rectangle, stopped short of the rail
    QRectF panelRect;        // the panel's frame, centred on the card
    QRectF railRect;         // the strip's frame
    double railOpacity = 0;
    QRectF peekRect;         // the peek's frame
    double peekOpacity = 0;

    // Whether anything of the panels, or of the strip and the peek, is on screen.
    bool showsPanels() const { return !panelClip.boundingRect().isEmpty(); }
    bool showsStrip() const { return railOpacity > 0 || peekOpacity > 0; }
};
Composition composition(const DockFrame& frame, double railHeight, double peekSourceY);

// Horizontal offset of a rail item whose centre is `sourceY` from the rail's centre.
double pullOffset(const DockFrame& frame, double railHeight, double sourceY);

// The path as SVG path data (absolute M, L, C, Z), as Qt Quick's PathSvg reads it.
QString svgPathData(const QPainterPath& path);

// The canvas area a layer clipped to `clip` needs: the clip's bounds grown to whole multiples of
// `layerGrid` points (so the layer keeps its size while the clip moves a little) and kept on the
// canvas; empty for an empty clip.
inline constexpr int layerGrid = 16;
QRect layerBounds(const QPainterPath& clip);

// The QML file of a module's content or accessory view; empty for a name that is neither.
QString contentViewUrl(const QString& viewName);

// The strip's tooltip: none while a module is open.
QString stripTooltip(bool isPinned, bool hasSelection);
QString stripAccessibilityValue(bool isPinned);
QString stripAccessibilityAction(bool isPinned);

// The one entry of a rail item's context menu.
struct MenuEntry {
    QString text;
    QString symbol;
    bool operator==(const MenuEntry&) const = default;
};
// The shelf item's entry; nullopt when the activity cannot manage this module's peek.
std::optional<MenuEntry> shelfMenuEntry(const QString& moduleID, bool canManagePeek, bool peekShown);
// Whether a module's activity glyph takes clicks (its buttons are live) rather than
// passing them to the item's button.
bool glyphTakesClicks(const QString& moduleID, bool recorderRecording, bool meetingRecording, bool callDetected);
// The peek's close button, menu entry and accessibility action.
QString peekHideLabel(const QString& moduleID);
QString peekOpenLabel(const QString& moduleTitle);
// The reminder the reminders peek selects: the only due one, else none.
std::optional<QString> peekReminderSelection(const QStringList& dueReminderIDs);

// The address of the media glyph's artwork: the current artwork's while it plays, and while
// paused when `showsWhenPaused`; empty for no artwork. The revision makes the image reload.
QString mediaArtworkSource(bool hasArtwork, int revision, bool isPlaying, bool showsWhenPaused);
// The media glyph's glow colour `index` (0 or 1): the palette's colour while there is artwork,
// else the module's accent.
QColor mediaGlowColor(bool hasArtwork, const QList<QColor>& palette, int index, const QColor& accent);

} // namespace railview
} // namespace korvel

/*
 * Computes, without keeping state between calls, the rectangles, opacities, texts and addresses
 * the rail's views show. Two vertical measures meet here: item offsets count from the rail's
 * centre, while the composition works in canvas points, so half the canvas height is added to get
 * from the first to the second. sourceOffset() yields the centre-based kind, which composition()
 * and pullOffset() expect as their source position. The remaining functions choose by module id or
 * flags, and several answer with an empty value when there is nothing to show.
 */
#include "App/Rail/KorvelViewRules.h"

#include "Generated/KorvelViews.h"
#include "Modules/ModuleID.h"
#include "Rendering/Media/MediaArtworkImageProvider.h"
#include "Rendering/Presentation/ContinuousRoundedRect.h"
#include "Rendering/Presentation/DockGeometry.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace korvel::railview {

namespace {

double clamp01(double value)
{
    return std::clamp(value, 0.0, 1.0);
}

// Texts are looked up in the KorvelView context; a translation filed under another context is not
// found, and the English source text is shown instead.
QString tr(const char* text)
{
    return QCoreApplication::translate("KorvelView", text);
}

// Picks between the wordings "controls" and "activity" for both the menu entry and the peek's hide
// label, which keeps the two in step.
bool showsControls(const QString& moduleID)
{
    return moduleID == ModuleID::calendar || moduleID == ModuleID::recorder;
}

} // namespace

double railHeight(qsizetype moduleCount)
{
    return itemPitch * double(moduleCount) + 2 * railPadding;
}

double sourceOffset(const QStringList& moduleIDs, const std::optional<QString>& moduleID)
{
    if (!moduleID)
        return 0;
    const qsizetype index = moduleIDs.indexOf(*moduleID);
    if (index < 0)
        return 0;
    // Starts at the rail's top edge, skips the padding and half an item, then moves one pitch per
    // index. Three modules make a height of 180, so the offsets are -90 + 12 + 26 = -52, then 0,
    // then 52.
    return -railHeight(moduleIDs.size()) / 2 + railPadding + itemPitch / 2 + itemPitch * double(index);
}

Composition composition(const DockFrame& frame, double railHeight, double peekSourceY)
{
    const DockGeometry geometry(frame, railHeight, canvasSize);
    const double w = geometry.railWidth();
    const QRectF card = geometry.card();
    // The rail's spring can overshoot, so opacities and the strip's vertical position use values
    // held to 0 to 1.
    const double reveal = clamp01(frame.reveal);
    const double peek = clamp01(frame.peek);
    // Strip and peek cross-fade in the first half of the reveal: at 0.25 the strip has opacity 0.5
    // and the peek at most 0.5; from 0.5 on the strip is opaque and the peek gone.
    const double reveal2 = std::min(2 * reveal, 1.0);

    Composition result;
    result.shell = geometry.shellPath();
    result.railClip = geometry.railPath();

    // A card lower than 56 points gets half its height as radius, such as 20 for a height of 40,
    // so two corner arcs fit on one side.
    const double cardRadius = std::min(card.height() / 2, 28.0);
    QPainterPath visible;
    visible.addRect(QRectF(0, 0, canvasWidth + 1 - w, canvasHeight));
    result.panelClip = continuousRoundedRect(card, cardRadius).intersected(visible);
    // Only the centre comes from the card; the size is the frame's own, so panelClip has to cut
    // whatever reaches past the card.
    result.panelRect = QRectF(card.center().x() - frame.panelWidth / 2, card.center().y() - frame.panelHeight / 2,
                              frame.panelWidth, frame.panelHeight);

    // Ties the strip's left edge to the rail's: at a rail width of 72 the centre is 512 and the
    // edge 476, and at width 0 the edge is 548, just off the canvas.
    const double stripX = canvasWidth + itemWidth / 2 - w;
    // At full peek and no reveal the strip is shifted so that the source item sits at the canvas
    // centre, under the peek. While peek is 1, item and peek move together during the reveal, both
    // at half the canvas height plus reveal times peekSourceY.
    const double stripY = canvasHeight / 2 - peek * (1 - reveal) * peekSourceY;
    result.railRect = QRectF(stripX - itemWidth / 2, stripY - railHeight / 2, itemWidth, railHeight);
    result.railOpacity = reveal2;

    // Uses the raw values, bounded only below at -0.06, so overshoot still moves the peek. With
    // reveal 0 and peek 1, a peek 20 points wider than its base size moves its centre 10 to the
    // right, which keeps its left edge in place.
    const double peekX = stripX + (1 - std::max(frame.reveal, -0.06)) * std::max(frame.peek, -0.06) *
                                      (frame.peekWidth - peekSize.width()) / 2;
    const double peekY = canvasHeight / 2 + reveal * peekSourceY;
    result.peekRect = QRectF(peekX - frame.peekWidth / 2, peekY - frame.peekHeight / 2, frame.peekWidth,
                             frame.peekHeight);
    result.peekOpacity = (1 - reveal2) * clamp01(2 * frame.peek);
    return result;
}

double pullOffset(const DockFrame& frame, double railHeight, double sourceY)
{
    if (frame.pull == 0)
        return 0;
    const DockGeometry geometry(frame, railHeight, canvasSize);
    // Negative is leftwards, towards the pull. A pull of 50 where the influence is 1 moves the
    // item by -18.
    return -pullFollow * frame.pull * geometry.pullInfluence(sourceY + canvasHeight / 2).value;
}

QRect layerBounds(const QPainterPath& clip)
{
    const QRectF bounds = clip.boundingRect();
    if (bounds.isEmpty())
        return {};
    // Rounds with floor because a cast truncates towards zero: -3 must become -16, not 0, or the
    // layer would miss part of the clip.
    const auto down = [](double v) { return int(std::floor(v / layerGrid)) * layerGrid; };
    const auto up = [](double v) { return int(std::ceil(v / layerGrid)) * layerGrid; };
    // A QRect built from two points includes the second one, hence the - 1. Bounds from 470.5 to
    // 548 become 464 to 559, and the canvas then cuts the last column to 547.
    const QRect grown(QPoint(down(bounds.left()), down(bounds.top())),
                      QPoint(up(bounds.right()) - 1, up(bounds.bottom()) - 1));
    return grown.intersected(QRect(0, 0, int(canvasWidth), int(canvasHeight)));
}

QString svgPathData(const QPainterPath& path)
{
    QString data;
    const auto number = [](double value) { return QString::number(value, 'f', 2); };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        switch (element.type) {
        case QPainterPath::MoveToElement:
            // A new subpath closes the one before it, and the Z after the loop closes the last, so
            // open subpaths come out closed too.
            if (i > 0)
                data += QStringLiteral("Z ");
            data += QStringLiteral("M %1 %2 ").arg(number(element.x), number(element.y));
            break;
        case QPainterPath::LineToElement:
            data += QStringLiteral("L %1 %2 ").arg(number(element.x), number(element.y));
            break;
        case QPainterPath::CurveToElement:
            // QPainterPath stores a cubic as one CurveToElement and two CurveToDataElements; the C
            // written here is completed by the two pairs that follow.
            data += QStringLiteral("C %1 %2 ").arg(number(element.x), number(element.y));
            break;
        case QPainterPath::CurveToDataElement:
            data += QStringLiteral("%1 %2 ").arg(number(element.x), number(element.y));
            break;
        }
    }
    if (!path.isEmpty())
        data += QStringLiteral("Z");
    return data;
}

QString contentViewUrl(const QString& viewName)
{
    struct Row {
        const char* view;
        const char* folder;
    };
    static constexpr Row rows[] = {
        {views::CalendarModuleView, "Korvel/Modules/Calendar"},
        {views::RecorderModuleView, "Korvel/Modules/Recorder"},
        {views::MediaModuleView, "Korvel/Modules/Media"},
        {views::FileTrayModuleView, "Korvel/Modules/FileTray"},
        {views::ClipboardModuleView, "Korvel/Modules/Clipboard"},
        {views::CalculatorModuleView, "Korvel/Modules/Calculator"},
        {views::RemindersModuleView, "Korvel/Modules/Reminders"},
        {views::NotesModuleView, "Korvel/Modules/Notes"},
        {views::MeetingNowPlayingBar, "Korvel/Meetings/Detail/Playback"},
    };
    for (const Row& row : rows) {
        // The QML file bears the view's own name, so a row needs only the folder. A view without a
        // row gets an empty address.
        if (viewName == QLatin1String(row.view))
            return QStringLiteral("qrc:/%1/%2.qml").arg(QLatin1String(row.folder), viewName);
    }
    return {};
}

QString stripTooltip(bool isPinned, bool hasSelection)
{
    if (hasSelection)
        return {};
    return isPinned ? tr("Pull left to unpin") : tr("Pull left to keep open");
}

QString stripAccessibilityValue(bool isPinned)
{
    return isPinned ? tr("Pinned") : tr("Unpinned");
}

QString stripAccessibilityAction(bool isPinned)
{
    return isPinned ? tr("Unpin Korvel") : tr("Pin Korvel");
}

std::optional<MenuEntry> shelfMenuEntry(const QString& moduleID, bool canManagePeek, bool peekShown)
{
    if (!canManagePeek)
        return std::nullopt;
    QString text;
    if (showsControls(moduleID))
        text = peekShown ? tr("Hide controls") : tr("Show controls");
    else
        text = peekShown ? tr("Hide activity") : tr("Show activity");
    return MenuEntry{text, peekShown ? QStringLiteral("eye.slash") : QStringLiteral("eye")};
}

bool glyphTakesClicks(const QString& moduleID, bool recorderRecording, bool meetingRecording, bool callDetected)
{
    if (moduleID == ModuleID::recorder)
        return recorderRecording;
    if (moduleID == ModuleID::calendar)
        return meetingRecording || callDetected;
    // For modules other than these two the flags do not matter.
    return false;
}

QString peekHideLabel(const QString& moduleID)
{
    return showsControls(moduleID) ? tr("Hide controls") : tr("Hide activity");
}

QString peekOpenLabel(const QString& moduleTitle)
{
    return tr("Open %1").arg(moduleTitle);
}

std::optional<QString> peekReminderSelection(const QStringList& dueReminderIDs)
{
    // Two or more due reminders leave no single choice, and the size test also keeps front() away
    // from an empty list.
    if (dueReminderIDs.size() == 1)
        return dueReminderIDs.front();
    return std::nullopt;
}

QString mediaArtworkSource(bool hasArtwork, int revision, bool isPlaying, bool showsWhenPaused)
{
    if (!hasArtwork || !(isPlaying || showsWhenPaused))
        return {};
    return QStringLiteral("image://%1/%2").arg(QLatin1String(MediaArtworkImageProvider::kProviderID)).arg(revision);
}

QColor mediaGlowColor(bool hasArtwork, const QList<QColor>& palette, int index, const QColor& accent)
{
    // A palette may hold fewer colours than the glyph asks for: with one colour, index 1 falls
    // back to the accent.
    if (!hasArtwork || index < 0 || index >= palette.size())
        return accent;
    return palette[index];
}

} // namespace korvel::railview

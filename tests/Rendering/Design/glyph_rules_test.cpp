/*
 * Fixes the rules behind the dock's glyphs: their texts, emphasis, symbols, sizes, calendar
 * outline, rolling counter and spring values. Most checks call plain functions and compare
 * results, so no window is needed. The symbol test instead renders each SVG into an image and
 * inspects its pixels, and the path tests measure points and lengths along the outlines. Curved or
 * projected geometry is compared with a tolerance, while clamped values and fixed start points
 * must match exactly.
 */
#include "Rendering/Design/Glyphs/DockCalendarPaths.h"
#include "Rendering/Design/Glyphs/DockCalendarShape.h"
#include "Rendering/Design/Glyphs/DockCounterLayout.h"
#include "Rendering/Design/Glyphs/DockGlyphRules.h"
#include "Rendering/Design/Symbols/DockSymbols.h"
#include "Rendering/Design/Tokens/MotionCurve.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace korvel {
namespace {

using Kind = DockGlyphActivity::Kind;

TEST(DockGlyphTexts, MinutesSecondsAndLabels)
{
    // Minutes aren't carried into hours: 3725 = 62 × 60 + 5. Negative times show as zero.
    EXPECT_EQ(glyph::minutesSeconds(3725), "62:05");
    EXPECT_EQ(glyph::minutesSeconds(-5), "00:00");
    EXPECT_EQ(glyph::minutesSeconds(0), "00:00");
    EXPECT_EQ(glyph::minutesSeconds(59), "00:59");
    EXPECT_EQ(glyph::eventLabel(91), "Event in 01:31");
    // Counted texts read right for one and for many.
    const struct {
        const char* kind;
        int count;
        const char* label;
    } counts[] = {
        {"files", 1, "1 file"},           {"files", 3, "3 files"},
        {"reminders", 1, "1 due reminder"}, {"reminders", 2, "2 due reminders"},
        {"clipboard", 1, "1 clipboard item"}, {"clipboard", 7, "7 clipboard items"},
        {"unknown", 2, "2 clipboard items"},
    };
    // A kind that isn't recognised gets the clipboard wording, as the last row shows.
    for (const auto& c : counts)
        EXPECT_EQ(glyph::countLabel(c.kind, c.count), c.label) << c.kind << " " << c.count;
    EXPECT_EQ(glyph::recordingLabel(65, true), "Paused, 01:05");
    EXPECT_EQ(glyph::stopCountdownLabel(1), "Recording stops in 1 second");
    EXPECT_EQ(glyph::stopCountdownLabel(27), "Recording stops in 27 seconds");
    EXPECT_EQ(glyph::callLabel("Zoom"), "Zoom is using the microphone");
}

TEST(DockGlyphTint, OpacityRuleAndRecordingDot)
{
    // The first flag makes a large difference only while the second is off, 0.94 against 0.67;
    // with the second on, it is 1.0 against 0.92.
    EXPECT_EQ(glyph::tintOpacity(true, true), 1.0);
    EXPECT_EQ(glyph::tintOpacity(false, true), 0.92);
    EXPECT_EQ(glyph::tintOpacity(true, false), 0.94);
    EXPECT_EQ(glyph::tintOpacity(false, false), 0.67);

    // For counts the kind decides: due reminders are emphasised with both flags off, while files
    // need the last flag. The four live kinds in the loop need neither, and media without flags
    // stays plain.
    EXPECT_TRUE(glyph::activityEmphasised("reminders", Kind::count, false, false));
    EXPECT_FALSE(glyph::activityEmphasised("files", Kind::count, false, false));
    EXPECT_TRUE(glyph::activityEmphasised("files", Kind::count, false, true));
    for (Kind live : {Kind::calendar, Kind::recording, Kind::stopCountdown, Kind::callDetected})
        EXPECT_TRUE(glyph::activityEmphasised("recorder", live, false, false));
    EXPECT_FALSE(glyph::activityEmphasised("media", Kind::media, false, false));
    EXPECT_TRUE(glyph::moduleEmphasised(false, false, true));

    EXPECT_TRUE(glyph::showsRecordingDot("recorder", true));
    EXPECT_FALSE(glyph::showsRecordingDot("recorder", false)) << "selected or hovered alone shows no dot";
    EXPECT_FALSE(glyph::showsRecordingDot("calendar", true));
}

TEST(DockGlyphSymbols, EveryModuleAndCountHasADrawnIcon)
{
    EXPECT_EQ(glyph::moduleSymbol("recorder"), "mic");
    EXPECT_EQ(glyph::moduleSymbol("calculator"), "plus.forwardslash.minus");
    // Names without a symbol of their own fall back to the clipboard, for modules and counts
    // alike.
    EXPECT_EQ(glyph::moduleSymbol("somethingElse"), "doc.on.clipboard");
    EXPECT_EQ(glyph::countSymbol("files"), "folder");
    EXPECT_EQ(glyph::countSymbol("reminders"), "checklist");
    EXPECT_EQ(glyph::countSymbol("notes"), "doc.on.clipboard");
    // An unknown name gives an empty path, not the path of a file that doesn't exist, so callers
    // can test for it.
    EXPECT_TRUE(symbolResourcePath("no.such.symbol").isEmpty());
    for (const QString& name : symbolNames())
        EXPECT_TRUE(QFile::exists(symbolResourcePath(name))) << name.toStdString();
}

// SymbolIcon tints every painted pixel with one colour, so a mark drawn in a light paint
// (a white cross on a dark disc) vanishes into the tint: inner marks must be cut out.
TEST(DockGlyphSymbols, EverySymbolIsPaintedInOneDarkColourSoTheTintKeepsItsMarks)
{
    for (const QString& name : symbolNames()) {
        QSvgRenderer renderer(symbolResourcePath(name));
        ASSERT_TRUE(renderer.isValid()) << name.toStdString();
        // This format stores colour without multiplying it by alpha, so the faint, smoothed edge
        // of a white mark still reads as light.
        QImage image(48, 48, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter, QRectF(0, 0, 48, 48));
        // Painting has to be finished before the pixels are read.
        painter.end();
        int lightPixels = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                // Transparent pixels are skipped because the tint doesn't show there. On the grey
                // scale of 0 to 255, anything painted above 96 counts as light.
                if (qAlpha(pixel) > 0 && qGray(pixel) > 96)
                    ++lightPixels;
            }
        }
        EXPECT_EQ(lightPixels, 0) << name.toStdString() << " paints a light mark the tint hides";
    }
}

TEST(DockGlyphLayout, SizesByLayout)
{
    using L = DockActivityGlyphLayout;
    // Frames and call names have to fit their cell: 40 within 48 on the rail, and at most 56
    // within 64 in the peek.
    EXPECT_EQ(glyph::cellSize(L::rail), 48);
    EXPECT_EQ(glyph::cellSize(L::peek), 64);
    EXPECT_EQ(glyph::calendarFrameSize(L::rail), 40);
    EXPECT_EQ(glyph::calendarFrameSize(L::peek), 44);
    EXPECT_EQ(glyph::callNameWidth(L::rail), 40);
    EXPECT_EQ(glyph::callNameWidth(L::peek), 56);
    EXPECT_EQ(glyph::buttonHeight(L::rail, false), 23);
    EXPECT_EQ(glyph::buttonHeight(L::rail, true), 27);
    EXPECT_EQ(glyph::buttonHeight(L::peek, false), 27);
    EXPECT_EQ(glyph::buttonSpacing(L::peek), 4);
}

TEST(DockCalendarOutline, RingAtZeroPageAtOne)
{
    const QRectF frame(0, 0, 40, 40);
    const QPainterPath ring = dockCalendarOutline(frame, 0);
    // The start point matters because progress is trimmed from it: a ring that began elsewhere
    // would fill from the wrong place.
    EXPECT_EQ(ring.pointAtPercent(0), QPointF(20, 0)) << "starts at twelve o'clock";
    EXPECT_NEAR(ring.pointAtPercent(0.25).x(), 40, 0.05) << "runs clockwise: three o'clock next";
    EXPECT_NEAR(ring.pointAtPercent(0.25).y(), 20, 0.05);
    // The ring is made of curves that only approximate a circle, so the radius of 20 is checked
    // with a small tolerance at points between the quarters.
    for (double t : {0.1, 0.37, 0.62, 0.9}) {
        const QPointF p = ring.pointAtPercent(t);
        EXPECT_NEAR(QLineF(p, frame.center()).length(), 20, 0.02) << t;
    }
    // A page 24 wide and high around (20, 14) covers x 8 to 32 and y 2 to 26, which puts the
    // middle of its top edge at (20, 2).
    const QRectF page = dockCalendarOutline(frame, 1).boundingRect();
    EXPECT_NEAR(page.width(), 24, 1e-9);
    EXPECT_NEAR(page.height(), 24, 1e-9);
    EXPECT_NEAR(page.center().x(), 20, 1e-9);
    EXPECT_NEAR(page.center().y(), 14, 1e-9) << "6 pt above the frame's centre";
    EXPECT_EQ(dockCalendarOutline(frame, 1).pointAtPercent(0), QPointF(20, 2)) << "starts at the middle of the top edge";
}

TEST(DockCalendarOutline, ProgressClampsAndTrimsByLength)
{
    EXPECT_EQ(DockCalendarShape::progressTrim(1.3, false), 1.0);
    EXPECT_EQ(DockCalendarShape::progressTrim(-0.2, false), 0.0);
    EXPECT_EQ(DockCalendarShape::progressTrim(0.3, true), 1.0) << "the page is whole whatever the progress";

    const QPainterPath ring = dockCalendarOutline(QRectF(0, 0, 40, 40), 0);
    // A negative end gives an empty path, so nothing is drawn before progress starts.
    EXPECT_TRUE(trimmedPath(ring, 0, -0.2).isEmpty());
    const QPainterPath half = trimmedPath(ring, 0, 0.5);
    EXPECT_NEAR(half.length(), ring.length() / 2, 0.3);
    EXPECT_NEAR(half.currentPosition().y(), 40, 0.05) << "half the ring ends at six o'clock";

    const QPainterPath details = dockCalendarDetails(QRectF(0, 0, 40, 40));
    EXPECT_EQ(details.toSubpathPolygons().size(), 9) << "two rings, a rule, six day marks";
    // Trimming runs through the subpaths one after another along the total length. Trimming each
    // of them separately would leave nine short pieces here, not two.
    EXPECT_EQ(trimmedPath(details, 0, 0.25).toSubpathPolygons().size(), 2) << "the rings draw in first";
}

TEST(DockMechanicalCounter, PlacesCellsAndDirection)
{
    const QSizeF size = counter::size("12:34", 9);
    // The height is 1.4 times the font size, so 9 gives 12.6; at size 10 the same factor gives the
    // 14 used for the roll below.
    EXPECT_NEAR(size.width(), 26.82, 1e-9);
    EXPECT_NEAR(size.height(), 12.6, 1e-9);
    // Places count from the right, so the seconds keep their cells when 9:59 becomes 10:00. "9:59"
    // fills places 0 to 3, which leaves place 4 empty.
    EXPECT_EQ(counter::characterAtPlace("9:59", 0), "9");
    EXPECT_EQ(counter::characterAtPlace("10:00", 0), "0");
    EXPECT_EQ(counter::characterAtPlace("10:00", 4), "1");
    EXPECT_EQ(counter::characterAtPlace("9:59", 4), "") << "a place past the start is empty";
    EXPECT_EQ(counter::rollDirection(300, 299), -1);
    EXPECT_EQ(counter::rollDirection(9, 10), 1);
    // Equal values still give a direction, 1, and never 0.
    EXPECT_EQ(counter::rollDirection(5, 5), 1);

    const double w = counter::cellWidth("0", 10);
    // Half the cell's width and half its height of 14 give its centre. A full roll must take that
    // point from y 7 to y -7.
    const QPointF centre(w / 2, 7);
    EXPECT_EQ(counter::rollTransform(0, 10, w).map(centre), centre) << "at rest nothing moves";
    EXPECT_NEAR(counter::rollTransform(1, 10, w).map(centre).y(), 7 - 14, 1e-5) << "leaves one cell upwards";
    const QMatrix4x4 tilted = counter::rollTransform(0.5, 10, w);
    // Mapping a point through the matrix includes the perspective division, so halfway through the
    // roll the cell's top and bottom edges come out with different widths.
    const double topWidth = tilted.map(QPointF(w, 0)).x() - tilted.map(QPointF(0, 0)).x();
    const double bottomWidth = tilted.map(QPointF(w, 14)).x() - tilted.map(QPointF(0, 14)).x();
    EXPECT_GT(std::abs(topWidth - bottomWidth), 0.1) << "perspective: the edges tilted apart differ in width";
}

TEST(MotionCurve, SpringAnimationParameters)
{
    // Settle: response 0.3, damping 0.7 → stiffness (2π/0.3)² and damping 4π·0.7/0.3 per 16 ms step.
    EXPECT_NEAR(quickSpringStiffness(motion::settle), 7.018, 1e-3);
    // In numbers, (2π/0.3)² is about 438.6, and 438.6 × 0.016 gives 7.018; the damping is about
    // 29.32, and 29.32 × 0.016 gives 0.4691.
    EXPECT_NEAR(quickSpringDamping(motion::settle), 0.4691, 1e-4);
    EXPECT_EQ(motion::reducedSettleSeconds, 0.1);
}

} // namespace
} // namespace korvel

/*
 * Checks with exact numbers how the rail at the canvas's right edge is laid out, faded and
 * labelled, how a leftward pull changes its pin, and when a module's panel scrolls. The layout
 * tests put a DockFrame into composition() and compare the result with DockGeometry for the same
 * frame or with worked-out coordinates. The pull tests drive RailPullGesture through PullRecorder,
 * which logs each callback and holds the spring-back completion until the test runs it.
 * ModuleScrollRequests remembers what it was told earlier, so the order of steps in its tests is
 * part of what they check.
 */
#include "App/Rail/KorvelViewRules.h"
#include "App/Rail/ModuleScrollRequests.h"
#include "App/Rail/RailPullGesture.h"
#include "Rendering/Presentation/DockGeometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvel {
namespace {

using namespace railview;

TEST(KorvelViewRules, RailHeightAndSourceOffsets)
{
    const QStringList five{"calendar", "recorder", "media", "files", "clipboard"};
    const QStringList eight{"calendar", "recorder", "media", "files", "clipboard", "calculator", "reminders", "notes"};
    // Both heights fit 52 per module plus a constant 24: 5 * 52 + 24 = 284 and 8 * 52 + 24 = 440.
    EXPECT_EQ(railHeight(5), 284);
    EXPECT_EQ(railHeight(8), 440);
    // Offsets are measured from the strip's middle, (i - (n - 1) / 2) * 52 for module i of n. The
    // first of five is at -2 * 52 = -104 and the third at 0.
    const double fiveExpected[] = {-104, -52, 0, 52, 104};
    for (qsizetype i = 0; i < five.size(); ++i)
        EXPECT_EQ(sourceOffset(five, five[i]), fiveExpected[i]) << five[i].toStdString();
    // With an even count no module sits at the middle: the first of eight is at -3.5 * 52 = -182,
    // and the fourth and fifth are at -26 and 26.
    for (qsizetype i = 0; i < eight.size(); ++i)
        EXPECT_EQ(sourceOffset(eight, eight[i]), -182 + 52 * double(i)) << eight[i].toStdString();
    // An unlisted module, no module and an empty list all give 0, so the caller falls back to the
    // strip's middle.
    EXPECT_EQ(sourceOffset(five, QStringLiteral("notes")), 0);
    EXPECT_EQ(sourceOffset(five, std::nullopt), 0);
    EXPECT_EQ(sourceOffset({}, QStringLiteral("notes")), 0);
}

// Leaves every other DockFrame field at its default, so a test that needs a pull or a wider peek
// sets it on the returned copy.
DockFrame frameWith(double reveal, double peek, double expansion = 0)
{
    DockFrame frame;
    frame.reveal = reveal;
    frame.peek = peek;
    frame.expansion = expansion;
    return frame;
}

TEST(KorvelViewRules, CompositionFades)
{
    struct Case {
        double reveal, peek, railOpacity, peekOpacity;
    };
    // Both opacities reach 1 when their input reaches 0.5, and the peek is also dimmed by whatever
    // the rail has gained: reveal 0.25 with peek 1 gives 0.5 for the rail and 1 * (1 - 0.5) = 0.5
    // for the peek. The values 1.1, 1.09 and -0.05 lie outside 0 to 1 and must be clamped.
    const Case cases[] = {
        {0, 0, 0, 0},     {0, 0.25, 0, 0.5},   {0, 0.5, 0, 1},     {0, 1.1, 0, 1},
        {0.25, 1, 0.5, 0.5}, {0.5, 1, 1, 0}, {1.09, 0, 1, 0}, {-0.05, 0.25, 0, 0.5},
    };
    for (const Case& c : cases) {
        const Composition result = composition(frameWith(c.reveal, c.peek), 284, -52);
        EXPECT_DOUBLE_EQ(result.railOpacity, c.railOpacity) << c.reveal << " " << c.peek;
        EXPECT_DOUBLE_EQ(result.peekOpacity, c.peekOpacity) << c.reveal << " " << c.peek;
    }
}

TEST(KorvelViewRules, CompositionPlacesStripAndPeek)
{
    const DockFrame collapsedPeeking = frameWith(0, 1);
    // The width is taken from DockGeometry for the same frame, so the x checks below prove that
    // composition() agrees with it and need no fixed number.
    const double w = DockGeometry(collapsedPeeking, 284, canvasSize).railWidth();
    // The source offset of -52 names an item 52 above the strip's middle. While collapsed, the
    // strip is shifted down to 412, which puts that item at 412 - 52 = 360.
    const Composition peeking = composition(collapsedPeeking, 284, -52);
    // The peeking item lines up with the canvas centre, where the peek is.
    EXPECT_DOUBLE_EQ(peeking.railRect.center().y(), 360 + 52);
    EXPECT_DOUBLE_EQ(peeking.railRect.left(), canvasWidth - w);
    EXPECT_DOUBLE_EQ(peeking.railRect.width(), 72);
    EXPECT_DOUBLE_EQ(peeking.railRect.height(), 284);
    EXPECT_DOUBLE_EQ(peeking.peekRect.center().y(), 360);
    // 36 is half the strip's width of 72, so the peek is centred on the strip horizontally.
    EXPECT_DOUBLE_EQ(peeking.peekRect.center().x(), canvasWidth + 36 - w);
    EXPECT_EQ(peeking.peekRect.size(), QSizeF(68, 92));

    const DockFrame revealed = frameWith(1, 1);
    const Composition open = composition(revealed, 284, -52);
    EXPECT_DOUBLE_EQ(open.railRect.center().y(), 360);
    // Once revealed, the strip returns to the centre and the peek rises to 308 with its item. The
    // distance of 52 between the two centres is the same in both states.
    EXPECT_DOUBLE_EQ(open.peekRect.center().y(), 360 - 52);

    // A wider peek moves right by half its growth while collapsed.
    DockFrame wide = collapsedPeeking;
    // The default peek is 68 wide, so this one grows by 40 and its centre moves by 20. Relative to
    // the rail its left edge stays put: 20 - 54 = -34, the same as 0 - 34 for the default.
    wide.peekWidth = 108;
    const double wideW = DockGeometry(wide, 284, canvasSize).railWidth();
    EXPECT_DOUBLE_EQ(composition(wide, 284, 0).peekRect.center().x(), canvasWidth + 36 - wideW + 20);
}

TEST(KorvelViewRules, CompositionClipsThePanel)
{
    const Composition closed = composition(frameWith(1, 0, 0), 284, 0);
    // At expansion 0 the empty clip alone hides the panel, while the shell keeps an outline
    // because the strip is still revealed.
    EXPECT_TRUE(closed.panelClip.boundingRect().isEmpty());
    EXPECT_FALSE(closed.shell.isEmpty());

    const DockFrame openFrame = frameWith(1, 0, 1);
    const DockGeometry geometry(openFrame, 284, canvasSize);
    const Composition open = composition(openFrame, 284, 0);
    EXPECT_TRUE(open.panelClip.contains(geometry.card().center()));
    // The clip stops 1 pt short of the rail's left edge.
    EXPECT_LE(open.panelClip.boundingRect().right(), canvasWidth + 1 - geometry.railWidth() + 1e-9);
    // The panel keeps the full size given by the frame and is centred on the card; how much of it
    // shows is left to the clip.
    EXPECT_EQ(open.panelRect.size(), QSizeF(openFrame.panelWidth, openFrame.panelHeight));
    EXPECT_EQ(open.panelRect.center(), geometry.card().center());

    // What a frame shows of the panels and of the strip and peek: nothing once collapsed.
    struct Case {
        double reveal, peek, expansion;
        bool panels, strip;
    };
    // Panels depend on expansion alone, so they show even at reveal 0. The strip shows as soon as
    // either reveal or peek is above 0, and expansion has no say in it.
    const Case cases[] = {
        {0, 0, 1, true, false}, {0, 0, 0, false, false}, {1, 0, 1, true, true},
        {1, 0, 0, false, true},  {0, 1, 0, false, true},  {0.1, 0, 0.1, true, true},
    };
    for (const Case& c : cases) {
        const Composition result = composition(frameWith(c.reveal, c.peek, c.expansion), 284, 0);
        EXPECT_EQ(result.showsPanels(), c.panels) << c.reveal << " " << c.peek << " " << c.expansion;
        EXPECT_EQ(result.showsStrip(), c.strip) << c.reveal << " " << c.peek << " " << c.expansion;
    }
}

TEST(KorvelViewRules, ItemsFollowThePull)
{
    DockFrame frame = frameWith(1, 0);
    EXPECT_EQ(pullOffset(frame, 284, 0), 0);
    // A pull at y 360 is level with the strip's middle, so the item at offset 0 follows it most:
    // -0.36 * 20 = -7.2, to the left. The effect falls to half at a distance of 65 (-3.6) and is
    // gone at 130.
    frame.pull = 20;
    frame.pullY = 360;
    EXPECT_NEAR(pullOffset(frame, 284, 0), -0.36 * 20, 1e-9);
    EXPECT_NEAR(pullOffset(frame, 284, 65), -0.18 * 20, 1e-6);
    EXPECT_NEAR(pullOffset(frame, 284, -130), 0, 1e-9);
}

TEST(KorvelViewRules, SvgPathData)
{
    QPainterPath path;
    path.addRect(QRectF(1, 2, 3, 4));
    // Coordinates have two decimals. The closing edge is written out as a line back to the start
    // before the Z, because addRect() stores that edge as an element of its own.
    EXPECT_EQ(svgPathData(path), QStringLiteral("M 1.00 2.00 L 4.00 2.00 L 4.00 6.00 L 1.00 6.00 L 1.00 2.00 Z"));
    // QString comparison treats null and empty alike, so this accepts either for an empty path.
    EXPECT_EQ(svgPathData({}), QString());
    // The folder cannot be derived from the view's name by one pattern, as the playback bar lives
    // deeper than the module views. An unknown name gives an empty URL instead of a guessed path.
    EXPECT_EQ(contentViewUrl(QStringLiteral("NotesModuleView")),
              QStringLiteral("qrc:/Korvel/Modules/Notes/NotesModuleView.qml"));
    EXPECT_EQ(contentViewUrl(QStringLiteral("MediaModuleView")),
              QStringLiteral("qrc:/Korvel/Modules/Media/MediaModuleView.qml"));
    EXPECT_EQ(contentViewUrl(QStringLiteral("MeetingNowPlayingBar")),
              QStringLiteral("qrc:/Korvel/Meetings/Detail/Playback/MeetingNowPlayingBar.qml"));
    EXPECT_TRUE(contentViewUrl(QStringLiteral("NoSuchView")).isEmpty());
}

TEST(KorvelViewRules, LayerBoundsCoverTheClipOnTheGrid)
{
    const auto rect = [](QRectF r) {
        QPainterPath path;
        path.addRect(r);
        return path;
    };
    // Bounds grow outward to multiples of 16 and are then cut to the 548 by 720 canvas. For the
    // third case x runs from 10.5 to 40.5 and becomes 0 to 48, and y from 20.2 to 60.2 becomes 16
    // to 64. In the last case the right edge is 548, which is no multiple of 16: the canvas limit
    // wins, giving a width of 548 - 464 = 84.
    const struct {
        const char* name;
        QPainterPath clip;
        QRect bounds;
    } cases[] = {
        {"empty", {}, {}},
        {"on the grid", rect({32, 64, 48, 96}), {32, 64, 48, 96}},
        {"between grid lines", rect({10.5, 20.2, 30, 40}), {0, 16, 48, 48}},
        {"off the canvas", rect({470, -30, 100, 800}), {464, 0, 84, 720}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(layerBounds(c.clip), c.bounds) << c.name;
}

TEST(KorvelViewRules, Texts)
{
    EXPECT_EQ(stripTooltip(true, false), "Pull left to unpin");
    EXPECT_EQ(stripTooltip(false, false), "Pull left to keep open");
    // The second flag suppresses the tooltip whatever the pin state.
    EXPECT_EQ(stripTooltip(true, true), QString());
    EXPECT_EQ(stripAccessibilityValue(true), "Pinned");
    EXPECT_EQ(stripAccessibilityAction(true), "Unpin Korvel");
    EXPECT_EQ(stripAccessibilityAction(false), "Pin Korvel");

    struct Case {
        const char* module;
        bool canManage, shown;
        std::optional<MenuEntry> expected;
    };
    // The noun depends on the module: media has "activity", calendar and recorder have "controls".
    // The verb and icon depend on whether it is shown now. A module that cannot be managed gets no
    // entry at all.
    const Case cases[] = {
        {"media", true, true, MenuEntry{"Hide activity", "eye.slash"}},
        {"media", true, false, MenuEntry{"Show activity", "eye"}},
        {"calendar", true, true, MenuEntry{"Hide controls", "eye.slash"}},
        {"recorder", true, false, MenuEntry{"Show controls", "eye"}},
        {"notes", false, false, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shelfMenuEntry(QString::fromLatin1(c.module), c.canManage, c.shown), c.expected) << c.module;
    EXPECT_EQ(peekHideLabel(QStringLiteral("recorder")), "Hide controls");
    EXPECT_EQ(peekHideLabel(QStringLiteral("files")), "Hide activity");
    EXPECT_EQ(peekOpenLabel(QStringLiteral("Notes")), "Open Notes");

    // A reminder is preselected only if it is the sole one; with two there is no clear choice and
    // with none nothing to choose.
    EXPECT_EQ(peekReminderSelection({"a"}), QStringLiteral("a"));
    EXPECT_EQ(peekReminderSelection({"a", "b"}), std::nullopt);
    EXPECT_EQ(peekReminderSelection({}), std::nullopt);

    // Each module listens to its own flags: the recorder to the first, the calendar to either of
    // the other two. Media ignores all three, so its glyph never takes clicks here.
    EXPECT_TRUE(glyphTakesClicks(QStringLiteral("recorder"), true, false, false));
    EXPECT_FALSE(glyphTakesClicks(QStringLiteral("recorder"), false, true, true));
    EXPECT_TRUE(glyphTakesClicks(QStringLiteral("calendar"), false, false, true));
    EXPECT_TRUE(glyphTakesClicks(QStringLiteral("calendar"), false, true, false));
    EXPECT_FALSE(glyphTakesClicks(QStringLiteral("calendar"), true, false, false));
    EXPECT_FALSE(glyphTakesClicks(QStringLiteral("media"), true, true, true));
}

TEST(KorvelViewRules, MediaGlyphArtworkAndGlow)
{
    struct Case {
        bool hasArtwork, playing, showsWhenPaused;
        const char* source;
    };
    // Artwork has to exist, and the media must be playing or allowed to show when paused. The 7
    // passed below ends up in the image URL, so a different number gives a different source.
    const Case cases[] = {
        {true, true, false, "image://media-artwork/7"},  {true, false, false, ""},
        {true, false, true, "image://media-artwork/7"},  {false, true, true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mediaArtworkSource(c.hasArtwork, 7, c.playing, c.showsWhenPaused), QLatin1String(c.source))
            << c.hasArtwork << c.playing << c.showsWhenPaused;

    const QColor accent(Qt::magenta);
    const QList<QColor> palette{Qt::red, Qt::green, Qt::blue, Qt::yellow};
    // The index picks one palette colour, and the accent replaces it when there is no artwork or
    // the index lies past the end.
    EXPECT_EQ(mediaGlowColor(true, palette, 0, accent), QColor(Qt::red));
    EXPECT_EQ(mediaGlowColor(true, palette, 1, accent), QColor(Qt::green));
    EXPECT_EQ(mediaGlowColor(false, palette, 1, accent), accent) << "no artwork: the accent";
    EXPECT_EQ(mediaGlowColor(true, {Qt::red}, 1, accent), accent) << "a palette too short for the index";
}

// Records what the gesture asks of the rail and the presentation.
struct PullRecorder {
    bool pinned = false;
    bool allowsPull = true;
    int begins = 0;
    int haptics = 0;
    std::vector<std::pair<double, double>> updates;
    std::vector<std::optional<bool>> finishes;
    // Held here until springBack() runs it, so a test can look at the state between the release
    // and the end of the animation.
    std::function<void()> pendingCompletion;

    // The callbacks are matched by position, and the first two both take nothing and return bool,
    // so swapping them is easy to miss. Each one captures this: the recorder must stay in place
    // and outlive the gesture.
    RailPullGesture gesture()
    {
        return RailPullGesture({
            [this] { return pinned; },
            [this] {
                ++begins;
                return allowsPull;
            },
            [this](std::optional<bool> pin) { finishes.push_back(pin); },
            [this](double distance, double at) { updates.emplace_back(distance, at); },
            [this](std::function<void()> completion) { pendingCompletion = std::move(completion); },
            [this] { ++haptics; },
        });
    }
    void springBack()
    {
        // ASSERT_TRUE leaves only this helper, not the calling test, but it prevents the call of
        // an empty std::function, which would throw.
        ASSERT_TRUE(pendingCompletion);
        // The slot is emptied before the call, so the completion runs once and a later check can
        // tell whether a new spring-back was requested.
        std::exchange(pendingCompletion, nullptr)();
    }
};

TEST(RailPullGesture, CommitsAtTheThresholdAfterSpringBack)
{
    struct Case {
        double end;
        std::optional<bool> expected;
    };
    // The threshold is 48 and inclusive: -48 commits, while -47.9 finishes with nullopt, which
    // leaves the pin alone. The recorder starts unpinned, so committing yields true.
    for (const Case c : {Case{-48, true}, Case{-47.9, std::nullopt}, Case{-80, true}}) {
        PullRecorder recorder;
        RailPullGesture gesture = recorder.gesture();
        gesture.change(-20, 3, 300);
        gesture.change(c.end, 3, 300);
        gesture.end(c.end);
        EXPECT_TRUE(recorder.finishes.empty()) << "the pin changes only after the spring-back";
        recorder.springBack();
        EXPECT_EQ(recorder.finishes, std::vector<std::optional<bool>>{c.expected}) << c.end;
        // Leftward movement is negative in change() but reaches the rail as a positive distance,
        // together with the y of the pointer.
        EXPECT_EQ(recorder.updates.front(), std::make_pair(20.0, 300.0));
    }
}

TEST(RailPullGesture, StartsOnlyWhenLeftwardAndAllowed)
{
    PullRecorder recorder;
    recorder.pinned = true;
    RailPullGesture gesture = recorder.gesture();
    gesture.change(-5, 20, 200); // mostly vertical: ignored
    gesture.change(-10, 10, 200); // equal: still ignored
    EXPECT_TRUE(recorder.updates.empty());
    // The rail is not even asked for permission until the movement is more leftward than vertical.
    EXPECT_EQ(recorder.begins, 0);
    gesture.change(-30, 10, 200); // turns left: starts now
    EXPECT_TRUE(gesture.isPulling());
    EXPECT_EQ(recorder.updates.size(), 1u);
    // The last change was only -30, short of the threshold, so it is the distance given to end()
    // that decides.
    gesture.end(-60);
    recorder.springBack();
    EXPECT_EQ(recorder.finishes, std::vector<std::optional<bool>>{false}) << "a pinned rail unpins";

    PullRecorder refused;
    refused.allowsPull = false;
    RailPullGesture refusedGesture = refused.gesture();
    refusedGesture.change(-60, 0, 200);
    refusedGesture.end(-60);
    // The refusal is asked for once, and the end() that follows stays silent: nothing was moved,
    // so there is no spring-back to wait for and no finish to report.
    EXPECT_EQ(refused.begins, 1);
    EXPECT_TRUE(refused.updates.empty());
    EXPECT_FALSE(refused.pendingCompletion);
    EXPECT_TRUE(refused.finishes.empty());
}

TEST(RailPullGesture, HapticOncePerCrossingAndCancel)
{
    PullRecorder recorder;
    RailPullGesture gesture = recorder.gesture();
    // The threshold is crossed between -20 and -50; -60 and -70 stay beyond it and add no haptic.
    for (double dx : {-20.0, -50.0, -60.0, -70.0})
        gesture.change(dx, 0, 360);
    EXPECT_EQ(recorder.haptics, 1);
    // Going back under 48 arms the haptic again, so -49 counts as a second crossing.
    gesture.change(-40, 0, 360);
    EXPECT_FALSE(gesture.thresholdReached());
    gesture.change(-49, 0, 360);
    EXPECT_EQ(recorder.haptics, 2);

    // The pull stands at -49, past the threshold, yet a cancelled pull finishes with nullopt. It
    // stops pulling at once, but the finish still waits for the spring-back.
    gesture.cancel();
    EXPECT_FALSE(gesture.isPulling());
    recorder.springBack();
    EXPECT_EQ(recorder.finishes, std::vector<std::optional<bool>>{std::nullopt});
    gesture.cancel(); // nothing under way: nothing happens
    EXPECT_FALSE(recorder.pendingCompletion);
}

using Request = ModuleScrollRequests::Request;
using Kind = Request::Kind;

TEST(ModuleScrollRequests, DetailsScrollToTheTopOncePerChange)
{
    const Request top{Kind::top, {}, false, false};
    struct Step {
        const char* key;
        QVariant value;
        Request expected;
    };
    struct Case {
        const char* module;
        std::vector<Step> steps;
    };
    const QVariant a = QStringLiteral("A"), b = QStringLiteral("B"), none;
    // An expected {} means no scrolling. A detail scrolls only when its value differs from the
    // last one, and an empty string counts as no value, so it does not scroll after none. The
    // clipboard differs: the same selection scrolls again each time. Keys of a module other than
    // the current one are ignored.
    const Case cases[] = {
        {"notes", {{"notesDetailPreferenceKey", a, top}, {"notesDetailPreferenceKey", a, {}},
                   {"notesDetailPreferenceKey", b, top}, {"notesDetailPreferenceKey", none, top},
                   {"notesDetailPreferenceKey", QString(), {}}}},
        {"calendar", {{"calendarDetailPreferenceKey", a, top}, {"calendarDetailPreferenceKey", a, {}},
                      {"notesDetailPreferenceKey", a, {}}}},
        // Closing a recording's detail returns to its row; closing when none was open does nothing.
        {"recorder", {{"recorderDetailPreferenceKey", none, {}}, {"recorderDetailPreferenceKey", a, top},
                      {"recorderDetailPreferenceKey", a, {}},
                      {"recorderDetailPreferenceKey", none, {Kind::row, a, true, false}},
                      {"recorderDetailPreferenceKey", none, {}}}},
        // Only the clipboard's own selection scrolls, and an absent one never does.
        {"clipboard", {{"clipboardSelectionPreferenceKey", qint64(7), {Kind::row, qint64(7), false, true}},
                       {"clipboardSelectionPreferenceKey", qint64(7), {Kind::row, qint64(7), false, true}},
                       {"clipboardSelectionPreferenceKey", none, {}}}},
        {"notes", {{"clipboardSelectionPreferenceKey", qint64(7), {}}}},
    };
    for (const Case& c : cases) {
        // A fresh object for each case, because the remembered detail would otherwise carry over
        // into the next one.
        ModuleScrollRequests requests;
        requests.setModuleID(QString::fromLatin1(c.module));
        int index = 0;
        for (const Step& step : c.steps) {
            const QString key = QString::fromLatin1(step.key);
            Request got;
            // The last else takes every other key as a clipboard selection, so a misspelt key in
            // the table would end up there.
            if (key == QLatin1String("notesDetailPreferenceKey"))
                got = requests.notesDetail(step.value);
            else if (key == QLatin1String("calendarDetailPreferenceKey"))
                got = requests.calendarDetail(step.value);
            else if (key == QLatin1String("recorderDetailPreferenceKey"))
                got = requests.recorderDetail(step.value);
            else
                got = requests.clipboardSelection(step.value);
            EXPECT_EQ(got, step.expected) << c.module << " step " << index;
            ++index;
        }
    }
}

TEST(ModuleScrollRequests, PassageScrollsToTheNewestTargetOfTheRecorder)
{
    ModuleScrollRequests recorder;
    recorder.setModuleID(QStringLiteral("recorder"));
    // request() notes the newest target at once, and passage() later scrolls only if its argument
    // is still that target.
    recorder.request(QStringLiteral("recorderPassagePreferenceKey"), QStringLiteral("p1"));
    recorder.request(QStringLiteral("recorderPassagePreferenceKey"), QStringLiteral("p2"));
    // The first target's yield ends after the second arrived: only the second scrolls.
    EXPECT_EQ(recorder.passage(QStringLiteral("p1")).value("kind").toString(), QStringLiteral("none"));
    const QVariantMap newest = recorder.passage(QStringLiteral("p2"));
    EXPECT_EQ(newest.value("kind").toString(), QStringLiteral("row"));
    EXPECT_TRUE(newest.value("anchorTop").toBool());

    ModuleScrollRequests notes;
    notes.setModuleID(QStringLiteral("notes"));
    notes.request(QStringLiteral("recorderPassagePreferenceKey"), QStringLiteral("p1"));
    EXPECT_EQ(notes.passage(QStringLiteral("p1")).value("kind").toString(), QStringLiteral("none"));

    // Another module in the panel starts with no detail open.
    recorder.recorderDetail(QStringLiteral("A"));
    // Switching away and back forgets that "A" was open. Without that, closing would return a row
    // request for "A" instead of an empty one.
    recorder.setModuleID(QStringLiteral("notes"));
    recorder.setModuleID(QStringLiteral("recorder"));
    EXPECT_EQ(recorder.recorderDetail(QVariant()), Request{});
}

} // namespace
} // namespace korvel

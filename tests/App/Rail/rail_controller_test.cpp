/*
 * Tests when the rail at a display's right edge shows itself, stays open and hides again. Pure
 * geometry comes first: railZones turns a pointer position and the rail's state into zone flags,
 * checked on and just past their limits. The later tests drive a KorvelRailController, and the
 * KorvelRails above it, through a shared fixture: steps set fields, send pointer or panel events
 * and move time on with advance(). Where a step sets a field such as buttonPressed, an event has
 * to follow before the rail is expected to act on it.
 */
#include "App/Rail/RailZones.h"
#include "tests/App/Rail/RailFakes.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

using test::RailsFixture;

TEST(RailZones, Boundaries)
{
    // A panel on a 1512 × 982 display: right edge x 1512, middle y 491.
    const QRect display(0, 0, 1512, 982);
    const QRectF panel(964, 131, 548, 720);
    struct Case {
        const char* name;
        // g counts left from the display's right edge and c down from its middle, so {12, 70}
        // becomes the point (1500, 561).
        double g, c;
        bool revealed, peek, drag;
        std::optional<double> selected; // panel height of the open module; nullopt: none open
        bool selectionUnknown;          // a module is open that is not enabled
        RailZones expected;             // only the zone flags are compared
    };
    // The arguments stand for approach, edgeTab, collapsedPeek, revealedStrip and panel in that
    // order, so zones(0, 0, 0, 1, 0) expects the strip alone.
    const auto zones = [](bool a, bool e, bool p, bool s, bool q) {
        RailZones z;
        z.approach = a, z.edgeTab = e, z.collapsedPeek = p, z.revealedStrip = s, z.panel = q;
        return z;
    };
    // Many rows pair a limit with a point half a unit past it: the limit itself counts as inside.
    // Halves are exact in a double, so rounding cannot blur the edge. Heights are measured from
    // the middle: the revealed strip of 180 ends at 90 and its zone at 110, while the hidden 92
    // ends at 46 and its approach zone at 70.
    const Case cases[] = {
        {"edge tab corner", 12, 70, false, false, false, {}, false, zones(0, 1, 0, 0, 0)},
        {"beyond the tab's width", 12.5, 70, false, false, false, {}, false, zones(0, 0, 0, 0, 0)},
        {"beyond the tab's height", 12, 70.5, false, false, false, {}, false, zones(0, 0, 0, 0, 0)},
        {"revealed strip corner (h 180)", 77, 110, true, false, false, {}, false, zones(0, 0, 0, 1, 0)},
        {"beyond the strip's width", 77.5, 20, true, false, false, {}, false, zones(0, 0, 0, 0, 0)},
        {"beyond the strip's height", 30, 110.5, true, false, false, {}, false, zones(0, 0, 0, 0, 0)},
        {"hidden approach (h 92 gives 70)", 116, 70, false, false, true, {}, false, zones(1, 0, 0, 0, 0)},
        {"beyond the hidden approach", 116, 70.5, false, false, true, {}, false, zones(0, 0, 0, 0, 0)},
        {"revealed approach reaches 110", 116.0, 110, true, false, true, {}, false, zones(1, 0, 0, 0, 0)},
        {"approach needs a drag", 100, 10, false, false, false, {}, false, zones(0, 0, 0, 0, 0)},
        {"collapsed peek corner", 73, 56, false, true, false, {}, false, zones(0, 0, 1, 0, 0)},
        {"peek only while hidden", 73, 56, true, true, false, {}, false, zones(0, 0, 0, 1, 0)},
        {"beyond the peek", 73.5, 56, false, true, false, {}, false, zones(0, 0, 0, 0, 0)},
        {"panel inner edge", 72, 200, true, false, false, 400, false, zones(0, 0, 0, 0, 1)},
        {"panel outer edge", 470, 200, true, false, false, 400, false, zones(0, 0, 0, 0, 1)},
        {"beyond the panel", 470.5, 200, true, false, false, 400, false, zones(0, 0, 0, 0, 0)},
        {"below the panel", 300, 200.5, true, false, false, 400, false, zones(0, 0, 0, 0, 0)},
        {"unknown module's panel is 558 high", 300, 279, true, false, false, {}, true, zones(0, 0, 0, 0, 1)},
        {"no panel without a module", 300, 10, true, false, false, {}, false, zones(0, 0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        // A module counts as open when its height is given or selectionUnknown is set. In the
        // second case selected stays empty, and the row with c 279 needs a panel 558 high, since
        // 558 / 2 = 279.
        const RailZones z = railZones({QPointF(1512 - c.g, 491 + c.c), display, panel, 3, c.revealed, c.peek,
                                       c.selected.has_value() || c.selectionUnknown, c.selected, c.drag});
        EXPECT_EQ(z.approach, c.expected.approach) << c.name;
        EXPECT_EQ(z.edgeTab, c.expected.edgeTab) << c.name;
        EXPECT_EQ(z.collapsedPeek, c.expected.collapsedPeek) << c.name;
        EXPECT_EQ(z.revealedStrip, c.expected.revealedStrip) << c.name;
        EXPECT_EQ(z.panel, c.expected.panel) << c.name;
        // With the fourth argument kept at 3, the height depends on revealed alone in these rows.
        EXPECT_DOUBLE_EQ(z.stripHeight, c.revealed ? 180 : 92) << c.name;
    }
    // On another display every zone fails.
    const RailZones away = railZones({QPointF(1600, 491), display, panel, 3, true, true, true, 400, true});
    // The point lies past the right edge, and the answer is -1 rather than the raw 1512 - 1600 =
    // -88. Revealed, peek, open module and drag are all switched on, so a zone that skipped the
    // display check could show up here.
    EXPECT_EQ(away.edgeDistance, -1);
    EXPECT_FALSE(away.inside() || away.approach);
}

TEST(KorvelRailController, PanelFrameOnTheRightEdge)
{
    // x is 1512 - 548 = 964 and y is (982 - 720) / 2 = 131. QRect::right() gives 1511, one less
    // than x + width, so it cannot stand in for the edge.
    EXPECT_EQ(KorvelRailController::panelFrame(QRect(0, 0, 1512, 982)), QRect(964, 131, 548, 720));
    // The display's own origin counts: x is 1512 + 1920 - 548 = 2884 and y is -98 + (1080 - 720) /
    // 2 = 82.
    EXPECT_EQ(KorvelRailController::panelFrame(QRect(1512, -98, 1920, 1080)), QRect(2884, 82, 548, 720));
}

// One rail on a 1512 × 982 display with three modules.
struct OneRail : RailsFixture {
    // Modules, display and pointer are set before refreshDisplays, so rail A starts with them in
    // place. Passing false leaves the rail hidden.
    OneRail()
    {
        preferences().update([](auto& v) { v.enabledIDs = {"calendar", "recorder", "media"}; });
        server.connected = {test::screen("A", QRect(0, 0, 1512, 982), true)};
        server.pointer = away;
        rails->refreshDisplays(false);
    }
    KorvelRailController& a() const { return rail("A"); }
    bool revealed() const { return a().state().isRevealed(); }
    // Takes the same two distances as the zone table: at(5) is the point (1507, 491).
    void at(double g, double c = 0) { moveTo(QPointF(1512 - g, 491 + c)); }
    void leave() { moveTo(away); }
    // Rests on the edge tab, 5 being within its 12, for exactly the reveal delay. The reveal
    // haptic is then dropped, so a case lists only what comes after it.
    void revealByHover()
    {
        at(5);
        advance(0.065);
        haptics.clear();
    }

    // This is 1112 from the right edge, far beyond the panel's 470, so moving here leaves the
    // rail's zones even with a module open.
    static constexpr QPointF away{400, 400};
};

// Runs each script on a rail and compares the final state and haptics. Many waits sit just short
// of or just past a delay, so a changed delay in the controller means new sums here.
TEST(KorvelRailController, TimerMachine)
{
    using Step = std::function<void(OneRail&)>;
    struct Case {
        const char* name;
        Step steps;
        bool revealed;
        // Compared whole and in order. The empty lists of the show and start-up cases mean that
        // these reveals give no haptic.
        std::vector<HapticAction> haptics;
    };
    const Case cases[] = {
        {"a short hover reveals nothing",
         [](OneRail& f) {
             // 0.06 is under the 0.065 delay. The extra second after leaving shows that the
             // pending reveal was dropped and is not merely late.
             f.at(5);
             f.advance(0.06);
             f.leave();
             f.advance(1);
         },
         false, {}},
        {"dwelling 0.065 s reveals with the haptic",
         [](OneRail& f) {
             f.at(5);
             f.advance(0.065);
         },
         true, {HapticAction::reveal}},
        {"the reveal delay counts from the first event",
         [](OneRail& f) {
             // 0.04 + 0.025 = 0.065, so the move to 6 must not restart the wait. Otherwise a
             // pointer that keeps moving on the tab would put off the reveal again and again.
             f.at(5);
             f.advance(0.04);
             f.at(6);
             f.advance(0.025);
         },
         true, {HapticAction::reveal}},
        {"leaving holds 0.55 s",
         [](OneRail& f) {
             // The two waits bracket the hold: 0.54 is under 0.55, and 0.54 + 0.02 = 0.56 is over
             // it.
             f.revealByHover();
             f.leave();
             f.advance(0.54);
             EXPECT_TRUE(f.revealed());
             f.advance(0.02);
         },
         false, {}},
        {"coming back cancels the hide",
         [](OneRail& f) {
             f.revealByHover();
             f.leave();
             f.advance(0.3);
             // This point is in the revealed strip, within its 77 and 110, and is reached 0.3 s
             // into the 0.55 s hold.
             f.at(40, 100);
             f.advance(2);
         },
         true, {}},
        {"show holds 4 s while the pointer stays away",
         [](OneRail& f) {
             // 3.9 s is far past the usual 0.55 s, so the longer hold must be in force; 3.9 + 0.2
             // = 4.1 is past its end.
             f.a().show(std::nullopt);
             f.leave();
             f.advance(3.9);
             EXPECT_TRUE(f.revealed());
             f.advance(0.2);
         },
         false, {}},
        {"after show, entering the strip ends the 4 s hold",
         [](OneRail& f) {
             f.a().show(std::nullopt);
             // Entering the strip swaps the long hold for the usual one, so 0.56 s after leaving
             // is enough.
             f.at(30);
             f.leave();
             f.advance(0.56);
         },
         false, {}},
        {"the start-up hold keeps the rail 1.4 s, then the hide runs",
         [](OneRail& f) {
             // Dismissing first means that the reveal must come from start(true). The usual hold
             // follows the start-up one, 1.4 + 0.55 = 1.95 s in total: the rail is still open at
             // 1.94 and hidden at 1.96.
             f.a().state().dismiss();
             f.a().start(true);
             f.leave();
             f.advance(1.39);
             EXPECT_TRUE(f.revealed());
             f.advance(0.01 + 0.54);
             EXPECT_TRUE(f.revealed());
             f.advance(0.02);
         },
         false, {}},
        {"a tracking menu blocks the hide until it ends",
         [](OneRail& f) {
             f.revealByHover();
             f.rails->menuBeganTracking();
             f.leave();
             f.advance(5);
             EXPECT_TRUE(f.revealed());
             // The end of tracking starts the hide by itself: no pointer event follows, unlike in
             // the button and dialog cases.
             f.rails->menuEndedTracking();
             f.advance(0.56);
         },
         false, {}},
        {"a button held anywhere blocks the hide",
         [](OneRail& f) {
             f.revealByHover();
             f.server.buttonPressed = true;
             f.leave();
             f.advance(5);
             EXPECT_TRUE(f.revealed());
             f.server.buttonPressed = false;
             // The pointer stays where it was, but a new event lets the rail see the released
             // button and start the 0.55 s hold.
             f.leave();
             f.advance(0.56);
         },
         false, {}},
        {"a modal window or the onboarding blocks the hide",
         [](OneRail& f) {
             f.revealByHover();
             f.modal = true;
             f.leave();
             f.advance(5);
             // One blocker replaces the other with no event or time in between, so the second wait
             // tests onboardingHolds by itself.
             f.modal = false;
             f.onboardingHolds = true;
             f.leave();
             f.advance(5);
         },
         true, {}},
        {"a dialog open over the panel blocks the hide until it closes",
         [](OneRail& f) {
             f.revealByHover();
             // The cast reaches the fake's own fields. It is unchecked, so it relies on the
             // fixture building its panels as FakePanel.
             auto& panel = static_cast<test::FakePanel&>(f.a().panel());
             panel.dialogOpen = true;
             f.leave();
             f.advance(5);
             EXPECT_TRUE(f.revealed());
             panel.dialogOpen = false;
             f.leave();
             f.advance(0.56);
         },
         false, {}},
        {"the pointer on a menu that reaches past the panel keeps the rail until it leaves the menu",
         [](OneRail& f) {
             f.revealByHover();
             auto& panel = static_cast<test::FakePanel&>(f.a().panel());
             // The menu covers x 1300 to 1500 and y 300 to 600. The pointer at (1350, 500) is 162
             // from the right edge, past the strip's 77, and no module is open, so the menu is
             // what keeps the rail.
             panel.popup = QRectF(1300, 300, 200, 300);
             f.moveTo(QPointF(1350, 500));
             f.advance(5);
             EXPECT_TRUE(f.revealed());
             EXPECT_FALSE(panel.ignoring) << "clicks reach the menu";
             f.leave();
             f.advance(0.56);
         },
         false, {}},
        {"a button held in the panel freezes it open",
         [](OneRail& f) {
             f.revealByHover();
             f.at(30);
             // Forced to true so that the last check proves the controller turned it off again
             // during the press.
             f.a().panel().setIgnoresMouseEvents(true);
             f.rails->panelEvent("A", PointerEventType::leftMouseDown, 0);
             f.server.buttonPressed = true;
             f.leave();
             f.advance(5);
             EXPECT_TRUE(f.a().mouseDownInPanel());
             EXPECT_FALSE(f.a().panel().ignoresMouseEvents());
         },
         true, {}},
        {"a pin pull neither hides nor reveals",
         [](OneRail& f) {
             f.revealByHover();
             // ASSERT_TRUE returns from this lambda alone, which therefore has to return void; the
             // checks in the loop below still run.
             ASSERT_TRUE(f.a().state().beginPinPull());
             f.leave();
             f.advance(5);
         },
         true, {}},
        {"after an unpinning pull the edge reveals only once left",
         [](OneRail& f) {
             f.revealByHover();
             f.at(5);
             f.a().state().beginPinPull();
             f.a().state().finishPinPull(false);
             // Drops whatever haptics came before, so the list holds just the reveal at the end.
             f.haptics.clear();
             f.at(5);
             f.advance(1);
             EXPECT_FALSE(f.revealed());
             // 100 is past the tab's 12, which counts as leaving the edge and makes the next hover
             // reveal again.
             f.at(100);
             f.at(5);
             f.advance(0.065);
         },
         true, {HapticAction::reveal}},
        {"pinned blocks the hide; unpinning hides at once",
         [](OneRail& f) {
             f.a().togglePin();
             f.leave();
             f.advance(5);
             EXPECT_TRUE(f.revealed());
             // The pointer is back on the edge and no time passes after unpinning, so the rail
             // hides without the 0.55 s hold and in spite of the pointer.
             f.at(5);
             f.a().togglePin();
         },
         false, {HapticAction::pin, HapticAction::unpin}},
        {"a file drag never reveals, even on the tab",
         [](OneRail& f) {
             f.fileDrag = true;
             f.at(5);
             f.advance(1);
         },
         false, {}},
        {"the collapsed peek alone does not reveal",
         [](OneRail& f) {
             f.a().state().setActivityPeekID(QStringLiteral("media"));
             // Inside the peek's 73 by 56 but past the edge tab's 12, so no reveal can come from
             // the tab.
             f.at(50, 40);
             f.advance(1);
             EXPECT_TRUE(f.a().isPointerOverActivityPeek());
         },
         false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rail for each case, so that no timer, pin or haptic carries over.
        OneRail f;
        c.steps(f);
        EXPECT_EQ(f.revealed(), c.revealed);
        EXPECT_EQ(f.haptics, c.haptics);
    }
}

TEST(KorvelRailController, FileDragApproachKeepsTheRailOpen)
{
    OneRail f;
    f.revealByHover();
    f.fileDrag = true;
    // 110 is past the strip's 77 but within the approach zone of 116 by 110, so it is the drag
    // that holds the rail open for 5 s.
    f.at(110, 100);
    f.advance(5);
    EXPECT_TRUE(f.revealed());
    EXPECT_TRUE(f.a().hasPointerInside());
    EXPECT_FALSE(f.a().state().isFileDragApproaching()) << "the file tray is off";
    f.preferences().update([](auto& v) { v.enabledIDs.insert("files"); });
    // The position is unchanged. With files enabled, the same drag now counts as an approach and
    // also reaches the activity store.
    f.at(110, 100);
    EXPECT_TRUE(f.a().state().isFileDragApproaching());
    EXPECT_TRUE(f.stores->activity.draggingFiles);
}

TEST(KorvelRailController, Operations)
{
    {
        SCOPED_TRACE("start without a reveal only shows the edge; a pinned start holds nothing");
        OneRail f;
        EXPECT_FALSE(f.revealed());
        EXPECT_EQ(f.panel("A").frontOrders, 1);
        f.a().state().setPinned(true);
        f.a().start(false);
        EXPECT_TRUE(f.revealed());
        // A pin keeps the rail open without a timer, so no start-up task is left that could begin
        // a hide.
        EXPECT_FALSE(f.a().hasStartupRevealTask());
    }
    {
        SCOPED_TRACE("show opens a module and never toggles it closed");
        OneRail f;
        f.a().show(QStringLiteral("media"));
        f.a().show(QStringLiteral("media"));
        EXPECT_EQ(f.a().state().selectedID(), QStringLiteral("media"));
        f.a().show(std::nullopt);
        EXPECT_EQ(f.a().state().selectedID(), QStringLiteral("media"));
        f.a().show(QStringLiteral("notes")); // not enabled: only reveals
        EXPECT_EQ(f.a().state().selectedID(), QStringLiteral("media"));
        // The spectrum flag is read after an updatePointer pass each time: true while media is
        // open, false once it has collapsed.
        f.rails->updatePointer();
        EXPECT_TRUE(f.stores->media.spectrumVisible);
        f.a().state().collapseWidget();
        f.rails->updatePointer();
        EXPECT_FALSE(f.stores->media.spectrumVisible);
    }
    {
        SCOPED_TRACE("the clipboard session: pinned keeps the rail, unpinned hides it");
        // Both runs stay open for 5 s during the session, so the pin makes a difference only at
        // the finish. That acts at once: no advance() comes before the checks.
        for (const bool pinned : {true, false}) {
            OneRail f;
            f.preferences().update([](auto& v) { v.enabledIDs.insert("clipboard"); });
            f.a().state().setPinned(pinned);
            f.a().beginClipboardInteraction();
            EXPECT_EQ(f.a().state().selectedID(), QStringLiteral("clipboard"));
            EXPECT_EQ(f.a().state().clipboardFocusRequest(), 1);
            EXPECT_TRUE(f.panel("A").isKey);
            EXPECT_EQ(f.stores->activity.acknowledged.last(), QStringLiteral("clipboard"));
            f.leave();
            f.advance(5);
            EXPECT_TRUE(f.revealed()) << "the session blocks the hide";
            f.a().finishClipboardInteraction();
            EXPECT_FALSE(f.a().clipboardKeyboardSession());
            EXPECT_FALSE(f.panel("A").isKey);
            EXPECT_EQ(f.revealed(), pinned);
            EXPECT_FALSE(f.a().state().selectedID());
        }
    }
    {
        SCOPED_TRACE("a panel holding the keys hands them back when its module closes or the rail hides");
        OneRail f;
        f.preferences().update([](auto& v) { v.enabledIDs.insert("clipboard"); });
        f.a().show(QStringLiteral("media"));
        f.panel("A").makeKey();
        f.a().show(QStringLiteral("clipboard"));
        EXPECT_TRUE(f.panel("A").isKey) << "switching modules keeps them";
        // The keys are given up in two ways, by collapsing the module and by dismissing the rail,
        // so the panel has to take them again in between.
        f.a().state().collapseWidget();
        EXPECT_FALSE(f.panel("A").isKey);
        f.a().show(QStringLiteral("media"));
        f.panel("A").makeKey();
        f.a().state().dismiss();
        EXPECT_FALSE(f.panel("A").isKey);
    }
    {
        SCOPED_TRACE("close runs once; late timers and events do nothing");
        OneRail f;
        f.revealByHover();
        f.leave();
        // A hide must be pending when close() is called. The rail still being revealed 5 s later
        // shows that close() cancelled it.
        EXPECT_TRUE(f.a().hasLeaveTask());
        int changes = 0;
        f.a().onStateChange = [&changes] { ++changes; };
        f.a().close();
        f.a().close();
        f.advance(5);
        // 5 from the right edge is well inside the rail's zones, so a controller that still
        // listened would have something to react to.
        f.a().updatePointer(QPointF(1507, 491), false);
        f.a().fileTrayDragEnded(QPointF(1507, 491));
        f.advance(1);
        EXPECT_TRUE(f.revealed());
        EXPECT_TRUE(f.panel("A").closed);
        EXPECT_EQ(changes, 0);
        EXPECT_FALSE(f.a().externalInteraction());
    }
}

TEST(KorvelRails, EscapeAndClicksElsewhere)
{
    OneRail f;
    f.preferences().update([](auto& v) { v.enabledIDs.insert("clipboard"); });
    f.a().beginClipboardInteraction();
    // The result true means that the rail used the key. Here Escape ends the keyboard session and
    // also counts one cancelled paste.
    EXPECT_TRUE(f.rails->panelEvent("A", PointerEventType::keyDown, Qt::Key_Escape));
    EXPECT_FALSE(f.a().clipboardKeyboardSession());
    EXPECT_EQ(f.pasteCancels, 1);

    f.a().show(QStringLiteral("media"));
    f.rails->menuBeganTracking();
    EXPECT_FALSE(f.rails->panelEvent("A", PointerEventType::keyDown, Qt::Key_Escape)) << "passed on to the menu";
    f.rails->menuEndedTracking();
    // Without a menu in the way, Escape closes the module but leaves the rail itself revealed.
    EXPECT_TRUE(f.rails->panelEvent("A", PointerEventType::keyDown, Qt::Key_Escape));
    EXPECT_FALSE(f.a().state().selectedID());
    EXPECT_TRUE(f.revealed());

    // The global monitor hears the presses in Korvel's own panel too, before or after the
    // panel's event: they keep the session and the keys, and hold the rail open.
    f.a().beginClipboardInteraction();
    // 200 from the right edge is inside the open module's panel, which spans 72 to 470.
    f.at(200);
    f.server.buttonPressed = true;
    for (const bool panelFirst : {false, true}) {
        SCOPED_TRACE(panelFirst ? "the panel's event first" : "the global event first");
        if (panelFirst)
            f.rails->panelEvent("A", PointerEventType::leftMouseDown, 0);
        f.rails->updatePointer(PointerEventType::leftMouseDown);
        if (!panelFirst)
            f.rails->panelEvent("A", PointerEventType::leftMouseDown, 0);
        EXPECT_TRUE(f.a().clipboardKeyboardSession());
        EXPECT_TRUE(f.panel("A").isKey);
        EXPECT_TRUE(f.a().mouseDownInPanel());
    }
    // The release goes through both paths as the press did, so the click outside starts with no
    // button held.
    f.server.buttonPressed = false;
    f.rails->updatePointer(PointerEventType::leftMouseUp);
    f.rails->panelEvent("A", PointerEventType::leftMouseUp, 0);

    // A left click in another application ends the session.
    f.leave();
    // Leaving alone does not end the session. It takes the press below, which is sent through the
    // global path only, as it falls outside the panel.
    EXPECT_TRUE(f.a().clipboardKeyboardSession());
    f.server.buttonPressed = true;
    f.rails->updatePointer(PointerEventType::leftMouseDown);
    EXPECT_FALSE(f.a().clipboardKeyboardSession());
    EXPECT_FALSE(f.panel("A").isKey);
}

TEST(KorvelRails, EscapeInTheFileTrayOnlyClearsTheSelection)
{
    OneRail f;
    bool selection = true;
    // Rebuild the rails with a file tray whose selection Escape clears.
    auto answers = f.answers();
    // std::exchange gives true on the first call and false from then on, so the first Escape finds
    // a selection to clear and the second finds none.
    answers.clearFileSelection = [&selection] { return std::exchange(selection, false); };
    KorvelRailController::Environment environment;
    // The new rails share the fixture's clock, scheduler and frames, so they run on the same time
    // as the rest of the fixture.
    environment.clock = &f.clock;
    environment.scheduler = &f.scheduler;
    environment.presentation.frames = &f.frames;
    f.rails = std::make_unique<KorvelRails>(
        *f.model, f.displays, f.server, [] { return std::make_unique<test::FakePanel>(); }, environment, answers);
    f.preferences().update([](auto& v) { v.enabledIDs.insert("files"); });
    // Run for the new rails, as OneRail's constructor did for the old ones, before a() asks for
    // rail A.
    f.rails->refreshDisplays(false);
    f.a().show(QStringLiteral("files"));
    EXPECT_TRUE(f.rails->panelEvent("A", PointerEventType::keyDown, Qt::Key_Escape));
    // Clearing the selection used up the key, so the module is still open; the next Escape closes
    // it.
    EXPECT_EQ(f.a().state().selectedID(), QStringLiteral("files"));
    EXPECT_TRUE(f.rails->panelEvent("A", PointerEventType::keyDown, Qt::Key_Escape));
    EXPECT_FALSE(f.a().state().selectedID());
}

} // namespace
} // namespace korvel

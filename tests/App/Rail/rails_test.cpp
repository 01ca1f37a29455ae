/*
 * Runs KorvelRails against a fake server with two displays side by side and checks which displays
 * get a rail, which rail receives a peek or an action, and when a reminder may appear. Tests
 * change preferences, displays or the pointer through the fixture and read the outcome from rail
 * states, fake panels and stores. A rail has to exist before f.rail() or f.panel() is used, so
 * start(), refreshDisplays() or enableBoth() comes first. Tests that collapse or dismiss a rail
 * directly call updatePointer() before checking what follows from it.
 */
#include "tests/App/Rail/RailFakes.h"

#include <gtest/gtest.h>

#include <QPointer>

namespace korvel {
namespace {

using test::RailsFixture;
using test::screen;

const QRect kFrameA(0, 0, 1512, 982);
// B adjoins A's right edge at x 1512 and begins 98 above A's top, so expected positions on B show
// whether the display's origin is taken into account.
const QRect kFrameB(1512, -98, 1920, 1080);
const QPointF kOnA(400, 400);
const QPointF kOnB(2000, 400);

// Display A (main) and B; the first run enables A only.
struct TwoDisplays : RailsFixture {
    TwoDisplays()
    {
        server.connected = {screen("A", kFrameA, true), screen("B", kFrameB)};
        server.pointer = kOnA;
    }
    QStringList keys() const
    {
        QStringList result;
        for (const auto& [key, rail] : rails->rails())
            result << key;
        return result;
    }
    // Does without start(), so reconciliation is called directly; after start(), enabling a
    // display is enough to create its rail. Passing false leaves both rails hidden, which the
    // pointer tests rely on.
    void enableBoth()
    {
        rails->refreshDisplays(false);
        displays.setEnabled(true, QStringLiteral("B"));
        rails->reconcileRails(false);
    }
};

TEST(KorvelRails, FirstRunSeedsTheMainDisplayAndRevealsOnLaunch)
{
    TwoDisplays f;
    // With the old pin setting off, the reveal below comes from the launch itself. A pinned rail
    // would be revealed too, but without a startup reveal task.
    f.defaults.setBool(KorvelDisplayPreferences::legacyPinnedKey, false);
    f.rails->start();
    EXPECT_EQ(f.keys(), QStringList{"A"});
    EXPECT_TRUE(f.rail("A").state().isRevealed());
    EXPECT_TRUE(f.rail("A").hasStartupRevealTask());
    // The 548 by 720 panel touches the display's right edge and is centred vertically: x = 1512 -
    // 548 = 964 and y = (982 - 720) / 2 = 131.
    EXPECT_EQ(f.panel("A").frame(), QRect(964, 131, 548, 720));
    EXPECT_TRUE(f.stores->activity.gate) << "the reminder gate is installed";

    // Without a main display, the first display in the system's order is the initial one.
    TwoDisplays g;
    // Neither screen is marked as main here, and B comes first on purpose, so that picking by name
    // would give the wrong answer.
    g.server.connected = {screen("B", kFrameB), screen("A", kFrameA)};
    g.rails->refreshDisplays(true);
    EXPECT_EQ(g.keys(), QStringList{"B"});
}

TEST(KorvelRails, Reconciliation)
{
    TwoDisplays f;
    f.rails->start();
    KorvelRailController* a = f.rails->rail("A");

    // Enabling B later creates its rail without revealing it.
    f.displays.setEnabled(true, QStringLiteral("B"));
    EXPECT_EQ(f.keys(), (QStringList{"A", "B"}));
    EXPECT_FALSE(f.rail("B").state().isRevealed());
    // B's own origin counts: x = 1512 + 1920 - 548 = 2884 and y = -98 + (1080 - 720) / 2 = 82.
    EXPECT_EQ(f.panel("B").frame(), QRect(2884, 82, 548, 720));

    // A resolution change moves the same rail; an unchanged frame sets nothing.
    const int sets = f.panel("B").frameSets;
    f.rails->refreshDisplays(false);
    EXPECT_EQ(f.panel("B").frameSets, sets);
    // The larger screen moves the panel to x = 1512 + 2560 - 548 = 3524 and y = (1440 - 720) / 2 =
    // 360.
    f.server.connected[1].frame = QRect(1512, 0, 2560, 1440);
    f.server.screensChanged();
    EXPECT_EQ(f.panel("B").frame(), QRect(3524, 360, 548, 720));
    EXPECT_EQ(f.rails->rail("A"), a);

    // Disconnecting A closes its rail and cancels a paste pending from its clipboard session.
    f.preferences().update([](auto& v) { v.enabledIDs.insert("clipboard"); });
    a->beginClipboardInteraction();
    test::FakePanel& panelA = f.panel("A");
    // QPointer turns null when the object is deleted, which lets the test tell a rail that is
    // closed from one that is destroyed. Panel and state are fetched now because A is no longer
    // among the rails after the disconnect.
    const QPointer<KorvelRailState> closedState(&a->state());
    f.server.connected.removeFirst();
    f.rails->refreshDisplays(false);
    EXPECT_EQ(f.keys(), QStringList{"B"});
    EXPECT_TRUE(panelA.closed);
    EXPECT_EQ(f.pasteCancels, 1);

    // Disabling B closes it too; then the menu actions find no rail.
    f.displays.setEnabled(false, QStringLiteral("B"));
    EXPECT_TRUE(f.keys().isEmpty());
    EXPECT_FALSE(f.rails->showKorvel());
    EXPECT_FALSE(f.rails->togglePin());

    // A closed rail goes on a later turn, but never after the rails: the preference change
    // above is still on its way to it, and the model it reads goes with the rails' owner.
    ASSERT_TRUE(closedState);
    f.rails.reset();
    EXPECT_FALSE(closedState);
}

TEST(KorvelRails, PinnedStateIsStoredAndRecreatesThePinnedRail)
{
    TwoDisplays f;
    f.rails->start();
    // The pin is stored before B has a rail, so the rail must pick it up from the preferences when
    // it is created.
    f.displays.setPinned(true, QStringLiteral("B"));
    f.displays.setEnabled(true, QStringLiteral("B"));
    EXPECT_TRUE(f.rail("B").state().isPinned());
    EXPECT_TRUE(f.rail("B").state().isRevealed()) << "a pinned rail is revealed even without revealOnLaunch";

    // This is the other direction: a pin changed on the rail is written back to the preferences.
    f.rail("A").togglePin();
    EXPECT_TRUE(f.displays.isPinned(QStringLiteral("A")));

    // The next launch, on the same settings.
    KorvelDisplayPreferences displays(f.defaults);
    KorvelRailController::Environment environment;
    environment.clock = &f.clock;
    environment.scheduler = &f.scheduler;
    environment.presentation.frames = &f.frames;
    // The second instance works on f's model, server, clock and scheduler. It is declared after f
    // and so destroyed before it, while those still exist.
    KorvelRails next(*f.model, displays, f.server, [] { return std::make_unique<test::FakePanel>(); }, environment);
    next.refreshDisplays(true);
    ASSERT_TRUE(next.rail(QStringLiteral("A")));
    EXPECT_TRUE(next.rail(QStringLiteral("A"))->state().isPinned());
    EXPECT_TRUE(next.rail(QStringLiteral("A"))->state().isRevealed());
    EXPECT_FALSE(next.rail(QStringLiteral("A"))->hasStartupRevealTask());
    f.rails.reset(); // one gate owner at a time
}

TEST(KorvelRails, TargetID)
{
    TwoDisplays f;
    f.enableBoth();
    const std::optional<QString> A = QStringLiteral("A"), B = QStringLiteral("B"), none;
    f.rails->setLastInteractionID(A);
    EXPECT_EQ(f.rails->targetID(B, none), B) << "the pointer's display wins";
    // "C" has no rail, so it is passed over even though it stands for the pointer's display.
    EXPECT_EQ(f.rails->targetID(QStringLiteral("C"), none), A) << "then the last interaction";
    EXPECT_EQ(f.rails->targetID(QStringLiteral("C"), B), B) << "a preferred key replaces the last interaction";
    f.rails->setLastInteractionID(none);
    EXPECT_EQ(f.rails->targetID(none, none), A) << "then the first connected display with a rail";
    f.server.pointer = kOnB;
    EXPECT_EQ(f.rails->pointerDisplayID(), B);
    // This point is left of A and above both displays, so it belongs to neither.
    f.server.pointer = QPointF(-50, -500);
    EXPECT_EQ(f.rails->pointerDisplayID(), none);

    // A click in a panel makes it the last interaction.
    f.rails->panelEvent(QStringLiteral("B"), PointerEventType::leftMouseDown, 0);
    EXPECT_EQ(f.rails->lastInteractionID(), B);
}

TEST(KorvelRails, ActivityPeekStaysOnItsRailWhileItLasts)
{
    TwoDisplays f;
    f.rails->start();
    f.displays.setEnabled(true, QStringLiteral("B"));
    const auto peekOn = [&f](const char* key) { return f.rail(key).state().activityPeekID(); };
    const std::optional<QString> media = QStringLiteral("media"), none;

    // The pointer starts on A, so a new peek is routed there.
    f.stores->activity.setPeek(QStringLiteral("media"));
    EXPECT_EQ(peekOn("A"), media);
    EXPECT_EQ(peekOn("B"), none);
    f.moveTo(kOnB);
    EXPECT_EQ(peekOn("A"), media) << "sticky while the pointer moves";

    // An empty ID ends the peek and also releases its rail, so the next peek is routed afresh by
    // the pointer, which is now on B.
    f.stores->activity.setPeek(QString());
    EXPECT_EQ(peekOn("A"), none);
    EXPECT_FALSE(f.rails->activityRailID());
    f.stores->activity.setPeek(QStringLiteral("recorder"));
    EXPECT_EQ(peekOn("B"), QStringLiteral("recorder")) << "a new peek goes to the pointer's display";
    EXPECT_EQ(peekOn("A"), none);

    // A file drag approaching A's rail pulls the peek there.
    f.preferences().update([](auto& v) { v.enabledIDs.insert("files"); });
    f.fileDrag = true;
    // 100 short of A's right edge and at half its height. The files module is enabled above so
    // that the rail can take the drag.
    f.moveTo(QPointF(1512 - 100, 491));
    EXPECT_EQ(peekOn("A"), QStringLiteral("recorder"));
    EXPECT_EQ(peekOn("B"), none);

    // The rail holding the peek vanishes: the next routing finds another.
    f.fileDrag = false;
    // The pointer was last moved to x 1412, left of where B begins, so no connected display is
    // under it. The peek must still find B, the one rail that is left.
    f.server.connected.removeFirst();
    f.rails->refreshDisplays(false);
    EXPECT_EQ(peekOn("B"), QStringLiteral("recorder"));
}

TEST(KorvelRails, TheSpectrumRunsWhileAShownRailHasTheMediaPanelOpen)
{
    TwoDisplays f;
    f.enableBoth();
    // A reference to the store's flag, so each check below reads its current value.
    bool& visible = f.stores->media.spectrumVisible;
    // Sets the state the panel reports and also fires the callback, as a real change of exposure
    // would do both.
    const auto setExposed = [&](const char* key, bool exposed) {
        f.panel(key).exposed = exposed;
        f.panel(key).callbacks.exposureChanged(exposed);
    };
    f.rail("A").show(QStringLiteral("files"));
    EXPECT_FALSE(visible) << "another module's panel";
    f.rail("A").show(QStringLiteral("media"));
    EXPECT_TRUE(visible);

    // Hiding or showing the window decides at once, without a pointer move.
    setExposed("A", false);
    EXPECT_FALSE(visible) << "the rail's window is hidden";
    setExposed("A", true);
    EXPECT_TRUE(visible);

    // Any one rail showing the spectrum is enough.
    f.rail("B").show(QStringLiteral("media"));
    setExposed("A", false);
    EXPECT_TRUE(visible) << "B still shows it";
    // Collapsing is done on the state directly, so updatePointer() is what brings the spectrum
    // flag up to date.
    f.rail("B").state().collapseWidget();
    f.rails->updatePointer();
    EXPECT_FALSE(visible) << "B's panel closed, A's window hidden";
    setExposed("A", true);
    EXPECT_TRUE(visible);
    f.rail("A").state().dismiss();
    f.rails->updatePointer();
    EXPECT_FALSE(visible) << "the rail hidden";
}

// While every rail is hidden, moves away from the displays' right edges need not wake the
// rails: the server is told where the pointer may move unseen.
TEST(KorvelRails, ThePointerMovesUnseenOnlyAwayFromHiddenRails)
{
    TwoDisplays f;
    f.enableBoth();
    f.moveTo(kOnA);
    // Bound once to the server's field, so it shows the region most recently handed over.
    const QRegion& quiet = f.server.quietRegion;
    ASSERT_FALSE(f.rail("A").state().isRevealed());
    EXPECT_TRUE(quiet.contains(kOnA.toPoint()));
    EXPECT_TRUE(quiet.contains(kOnB.toPoint()));
    // The points lie 117 or less from a right edge, at x 1395 and 1511 on A and 3431 and 3315 on
    // B. Two are in the displays' top rows, so the strip has to span the full height.
    for (const QPoint edge : {QPoint(1512 - 117, 500), QPoint(1511, 0), QPoint(3431, 900), QPoint(3432 - 117, -98)})
        EXPECT_FALSE(quiet.contains(edge)) << "within the zones' reach of a right edge";

    f.moveTo(QPointF(1511, 491)); // the edge tab
    EXPECT_TRUE(quiet.isEmpty()) << "the pointer is in a rail's zone";
    // Staying at the edge reveals the rail only after a delay, so the clock has to move on before
    // the check.
    f.advance(1);
    ASSERT_TRUE(f.rail("A").state().isRevealed());
    f.moveTo(kOnB);
    EXPECT_TRUE(quiet.isEmpty()) << "a rail is revealed";
    // Dismissing alone is not followed by a check: updatePointer() computes the region again with
    // every rail hidden.
    f.rail("A").state().dismiss();
    f.rails->updatePointer();
    EXPECT_TRUE(quiet.contains(kOnB.toPoint())) << "every rail hidden again";

    // A drag can open a rail from farther away, so while one lasts no movement may go unseen, even
    // with the pointer far from every edge.
    f.fileDrag = true;
    f.moveTo(kOnA);
    EXPECT_TRUE(quiet.isEmpty()) << "a file is dragged";
}

TEST(KorvelRails, ReminderPeekGate)
{
    using Change = std::function<void(TwoDisplays&)>;
    struct Case {
        const char* name;
        Change change;
        bool expected;
    };
    const auto railA = [](TwoDisplays& f) -> KorvelRailController& { return f.rail("A"); };
    // The first case is the permitted baseline, and most others change one thing about it. The
    // idle limit is exclusive: 59 s still allows a peek, 60 s does not. A revealed rail without a
    // module blocks the peek unless it is pinned. Some entries only set a field on a fake and
    // notify no one, so the answer must be worked out when it is asked for.
    const Case cases[] = {
        {"a hidden rail, nothing going on", [](TwoDisplays&) {}, true},
        {"a pinned, revealed rail without a module", [&](TwoDisplays& f) { railA(f).togglePin(); }, true},
        {"no rail on any display",
         [](TwoDisplays& f) {
             f.displays.setEnabled(false, QStringLiteral("A"));
             f.rails->reconcileRails(false);
         },
         false},
        {"the system sleeps", [](TwoDisplays& f) { f.rails->setPresenceSuspended(true); }, false},
        {"the screen is locked", [](TwoDisplays& f) { f.rails->setScreenLocked(true); }, false},
        {"the panel is covered", [](TwoDisplays& f) { f.panel("A").exposed = false; }, false},
        {"the display is asleep", [](TwoDisplays& f) { f.server.asleep.insert(QStringLiteral("A")); }, false},
        {"60 s without input", [](TwoDisplays& f) { f.server.idle = seconds(60); }, false},
        {"59 s without input", [](TwoDisplays& f) { f.server.idle = seconds(59); }, true},
        {"a menu tracks", [](TwoDisplays& f) { f.rails->menuBeganTracking(); }, false},
        {"a button is held", [](TwoDisplays& f) { f.server.buttonPressed = true; }, false},
        {"a modal window", [](TwoDisplays& f) { f.modal = true; }, false},
        {"the recorder records", [](TwoDisplays& f) { f.stores->recorder.setRecording(true); }, false},
        {"a meeting records", [](TwoDisplays& f) { f.stores->meetings.setActive(QUuid::createUuid()); }, false},
        {"a meeting starts", [](TwoDisplays& f) { f.stores->meetings.setStarting(true); }, false},
        {"a meeting stops", [](TwoDisplays& f) { f.stores->meetings.setStopping(true); }, false},
        {"settings are open", [](TwoDisplays& f) { f.settingsVisible = true; }, false},
        {"the accessibility panel is up", [](TwoDisplays& f) { f.accessibilityPanel = true; }, false},
        {"a module is open", [&](TwoDisplays& f) { railA(f).show(QStringLiteral("media")); }, false},
        {"an unpinned revealed rail", [&](TwoDisplays& f) { railA(f).show(std::nullopt); }, false},
        {"another rail is a drop target",
         [](TwoDisplays& f) {
             f.enableBoth();
             // B must exist before its state is touched. On failure the ASSERT leaves just this
             // lambda, and the check in the loop still runs.
             ASSERT_TRUE(f.rails->rail(QStringLiteral("B")));
             f.rail("B").state().setDropTarget(true);
         },
         false},
        {"a clipboard session", [&](TwoDisplays& f) { railA(f).setClipboardKeyboardSession(true); }, false},
        {"the onboarding holds the rail", [](TwoDisplays& f) { f.onboardingHolds = true; }, false},
    };
    for (const Case& c : cases) {
        // Locks, menu tracking and recordings would persist, so each case gets its own fixture.
        TwoDisplays f;
        f.rails->refreshDisplays(false);
        c.change(f);
        EXPECT_EQ(f.rails->canPresentReminderPeek(), c.expected) << c.name;
    }
}

} // namespace
} // namespace korvel

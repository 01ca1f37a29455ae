/*
 * Drives a rail state object against fake stores and checks what each call leaves behind: its
 * visible flags, the callbacks it makes and the requests that reach the stores. A fixture joins
 * one rail to the model fixture and records pin changes and haptics, and a snapshot type lets a
 * whole state be compared in one expectation. The large table covers single transitions. The later
 * tests cover opening the agenda during a recording, file drops, module changes that arrive
 * through the event loop, and the curve in force while a change is announced.
 */
#include "App/Rail/KorvelRailState.h"
#include "tests/App/Model/ModelFixture.h"
#include "tests/support/TestSupport.h"

#include <QMimeData>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace korvel {
namespace {

using test::ModelFixture;

// The base is built first, so the model and clock handed to the rail already exist. The rail is
// declared after the two vectors its callbacks write to, so it is built after them and destroyed
// before them; keep that order when adding members.
struct RailFixture : ModelFixture {
    explicit RailFixture(bool pinned = false, const std::function<void(test::FakeStoreFactory&)>& prepare = {})
        : ModelFixture(prepare),
          rail("A1B2C3D4-0000-0000-0000-000000000001", *model, pinned,
               [this](bool value) { pinChanges.push_back(value); }, clock)
    {
        rail.setHapticPlayer([this](HapticAction action) { haptics.push_back(action); });
    }

    std::vector<bool> pinChanges;
    std::vector<HapticAction> haptics;
    KorvelRailState rail;
};

// The constructor's defaults let a table row name only what differs from a hidden, unpinned rail
// with nothing selected: {} is that rail, {true} is merely revealed, and {true, "media"} also has
// a panel open. Arguments are positional, so a new field belongs at the end or the rows change
// meaning.
struct RailSnapshot {
    RailSnapshot(bool revealed = false, std::optional<QString> selected = {}, bool pinned = false,
                 bool pinPull = false, bool suppressesHover = false, std::optional<QString> peek = {})
        : revealed(revealed), selected(std::move(selected)), pinned(pinned), pinPull(pinPull),
          suppressesHover(suppressesHover), peek(std::move(peek))
    {
    }

    bool revealed = false;
    std::optional<QString> selected;
    bool pinned = false;
    bool pinPull = false;
    bool suppressesHover = false;
    std::optional<QString> peek;

    bool operator==(const RailSnapshot&) const = default;
};

// Found by GoogleTest when a comparison fails, so the message shows named fields instead of raw
// bytes. An absent id prints as "-".
std::ostream& operator<<(std::ostream& out, const RailSnapshot& s)
{
    return out << "{revealed " << s.revealed << ", selected " << s.selected.value_or("-").toStdString() << ", pinned "
               << s.pinned << ", pull " << s.pinPull << ", suppress " << s.suppressesHover << ", peek "
               << s.peek.value_or("-").toStdString() << "}";
}

// The order must match the constructor of RailSnapshot. Several neighbours are plain bools, so
// swapping two of them would still compile.
RailSnapshot snapshot(const KorvelRailState& rail)
{
    return {rail.isRevealed(),      rail.selectedID(),           rail.isPinned(),
            rail.isPinPullActive(), rail.suppressesHoverReveal(), rail.activityPeekID()};
}

// Every row gets a fresh fixture, runs its setup, has most of the records wiped, and then runs its
// action. The expectations therefore describe the action alone, except for the final state and the
// acknowledged ids, which also carry what the setup did.
TEST(KorvelRailState, Transitions)
{
    using Step = std::function<void(RailFixture&)>;
    // Does nothing, because a new fixture's rail starts hidden, even when it is constructed
    // pinned.
    const Step hidden = [](RailFixture&) {};
    // Passing false asks for no haptic.
    const Step open = [](RailFixture& f) { f.rail.reveal(false); };
    struct Case {
        const char* name;
        // Handed to the rail's constructor, which doesn't reveal it: the last row starts pinned
        // and still expects a hidden rail.
        bool pinned;
        Step setup;
        Step action;
        RailSnapshot expected;
        std::vector<bool> pinChanges;
        std::vector<HapticAction> haptics;
        // A plain reveal refreshes the calendar only in the row where it isn't connected and the
        // rail was hidden. Selecting the agenda refreshes it while connected, so the two paths are
        // counted in separate rows.
        int calendarRefreshes;
        int reminderRefreshes;
        // Not cleared after the setup, so ids selected there come first: switching from files to
        // clipboard expects both, in that order.
        QStringList acknowledged;
    };
    const Case cases[] = {
        {"reveal with haptic", false, [](RailFixture& f) { f.rail.setSuppressesHoverReveal(true); },
         [](RailFixture& f) { f.rail.reveal(true); }, {true}, {}, {HapticAction::reveal}, 1, 0, {}},
        {"reveal when already revealed", false, open, [](RailFixture& f) { f.rail.reveal(true); }, {true}, {}, {}, 0,
         0, {}},
        {"reveal with the agenda connected", false, [](RailFixture& f) { f.stores->calendar.connected = true; },
         [](RailFixture& f) { f.rail.reveal(false); }, {true}, {}, {}, 0, 0, {}},
        {"select opens the rail and the panel", false, hidden, [](RailFixture& f) { f.rail.select("media"); },
         {true, "media"}, {}, {}, 0, 0, {"media"}},
        {"select twice closes the panel only", false, hidden,
         [](RailFixture& f) {
             // The first select opens the rail and the panel; the second, for the same id, closes
             // the panel but leaves the rail revealed. Both acknowledge the module, hence "media"
             // twice.
             f.rail.select("media");
             f.rail.select("media");
         },
         {true}, {}, {}, 0, 0, {"media", "media"}},
        {"select switches modules", false, [](RailFixture& f) { f.rail.select("files"); },
         [](RailFixture& f) { f.rail.select("clipboard"); }, {true, "clipboard"}, {}, {}, 0, 0, {"files", "clipboard"}},
        {"select of a disabled module", false, hidden, [](RailFixture& f) { f.rail.select("notes"); }, {}, {}, {}, 0,
         0, {}},
        {"select of a disabled module keeps its peek", false, [](RailFixture& f) { f.rail.setActivityPeekID("notes"); },
         [](RailFixture& f) { f.rail.select("notes"); }, {false, std::nullopt, false, false, false, "notes"}, {}, {}, 0,
         0, {}},
        {"select of an unknown id", false, open, [](RailFixture& f) { f.rail.select("weather"); }, {true}, {}, {}, 0,
         0, {}},
        {"select of the agenda refreshes it", false, [](RailFixture& f) { f.stores->calendar.connected = true; },
         [](RailFixture& f) { f.rail.select("calendar"); }, {true, "calendar"}, {}, {}, 1, 0, {"calendar"}},
        {"select of reminders refreshes them", false, [](RailFixture& f) { f.preferences().setEnabled(true, "reminders"); },
         [](RailFixture& f) { f.rail.select("reminders"); }, {true, "reminders"}, {}, {}, 0, 1, {"reminders"}},
        {"select clears its own peek", false, [](RailFixture& f) { f.rail.setActivityPeekID("media"); },
         [](RailFixture& f) { f.rail.select("media"); }, {true, "media"}, {}, {}, 0, 0, {"media"}},
        {"select keeps another module's peek", false, [](RailFixture& f) { f.rail.setActivityPeekID("files"); },
         [](RailFixture& f) { f.rail.select("media"); }, {true, "media", false, false, false, "files"}, {}, {}, 0, 0,
         {"media"}},
        {"collapse keeps the rail open", false, [](RailFixture& f) { f.rail.select("media"); },
         [](RailFixture& f) { f.rail.collapseWidget(); }, {true}, {}, {}, 0, 0, {"media"}},
        {"dismiss hides and unpins", true, [](RailFixture& f) { f.rail.select("media"); },
         [](RailFixture& f) { f.rail.dismiss(); }, {}, {false}, {}, 0, 0, {"media"}},
        {"pin pull on a hidden rail is refused", false, hidden,
         [](RailFixture& f) { EXPECT_FALSE(f.rail.beginPinPull()); }, {}, {}, {}, 0, 0, {}},
        {"pin pull on an open rail", false, open, [](RailFixture& f) { EXPECT_TRUE(f.rail.beginPinPull()); },
         {true, std::nullopt, false, true}, {}, {}, 0, 0, {}},
        {"pin pull on a pinned rail", true, open, [](RailFixture& f) { EXPECT_TRUE(f.rail.beginPinPull()); },
         {true, std::nullopt, true, true}, {}, {}, 0, 0, {}},
        {"second pin pull is refused", false,
         [](RailFixture& f) {
             // A pull is accepted only on a revealed rail, so without this step the refusal would
             // come from the hidden rail and not from the pull already under way.
             f.rail.reveal(false);
             f.rail.beginPinPull();
         },
         [](RailFixture& f) { EXPECT_FALSE(f.rail.beginPinPull()); }, {true, std::nullopt, false, true}, {}, {}, 0, 0,
         {}},
        {"pin pull during a drop is refused", false,
         [](RailFixture& f) {
             // Revealed first, so that the drop target is the one remaining reason to refuse the
             // pull.
             f.rail.reveal(false);
             f.rail.setDropTarget(true);
         },
         [](RailFixture& f) { EXPECT_FALSE(f.rail.beginPinPull()); }, {true}, {}, {}, 0, 0, {}},
        {"pin pull while a file drag approaches is refused", false,
         [](RailFixture& f) {
             f.rail.reveal(false);
             f.rail.setFileDragApproaching(true);
         },
         [](RailFixture& f) { EXPECT_FALSE(f.rail.beginPinPull()); }, {true}, {}, {}, 0, 0, {}},
        {"cancelled pin pull", false,
         [](RailFixture& f) {
             // A pull finished with no value counts as cancelled: the pull flag goes, the rail
             // stays revealed, and neither a pin change nor a haptic is recorded.
             f.rail.reveal(false);
             f.rail.beginPinPull();
         },
         [](RailFixture& f) { f.rail.finishPinPull(std::nullopt); }, {true}, {}, {}, 0, 0, {}},
        {"pin pull pins", false,
         [](RailFixture& f) {
             f.rail.reveal(false);
             f.rail.beginPinPull();
         },
         [](RailFixture& f) { f.rail.finishPinPull(true); }, {true, std::nullopt, true}, {true}, {HapticAction::pin},
         0, 0, {}},
        {"pin pull unpins and hides", true,
         [](RailFixture& f) {
             // Selecting reveals the pinned rail and opens a panel. Finishing the pull with false
             // then has to undo all of it: unpinned, hidden, nothing selected, and hover reveal
             // suppressed.
             f.rail.select("files");
             f.rail.beginPinPull();
         },
         [](RailFixture& f) { f.rail.finishPinPull(false); }, {false, std::nullopt, false, false, true}, {false},
         {HapticAction::unpin}, 0, 0, {"files"}},
        {"pinning a pinned rail tells nobody", true, hidden, [](RailFixture& f) { f.rail.setPinned(true); },
         {false, std::nullopt, true}, {}, {}, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RailFixture f(c.pinned);
        c.setup(f);
        // The setup may itself pin, play haptics or refresh stores; wiping those records here
        // leaves only the action's own effects to be counted.
        f.pinChanges.clear();
        f.haptics.clear();
        f.stores->calendar.refreshes.clear();
        f.stores->reminders.refreshes = 0;
        c.action(f);
        EXPECT_EQ(snapshot(f.rail), c.expected);
        EXPECT_EQ(f.pinChanges, c.pinChanges);
        EXPECT_EQ(f.haptics, c.haptics);
        EXPECT_EQ(int(f.stores->calendar.refreshes.size()), c.calendarRefreshes);
        // The count is checked just before, so an empty list can't slip through this loop
        // unnoticed.
        for (ReferenceDate at : f.stores->calendar.refreshes)
            EXPECT_EQ(at, f.clock.now()) << "refreshed for the current time";
        EXPECT_EQ(f.stores->reminders.refreshes, c.reminderRefreshes);
        EXPECT_EQ(f.stores->activity.acknowledged, c.acknowledged);
    }
}

// The module is switched off and the answer read without running the event loop, so selected()
// must already be empty by then.
TEST(KorvelRailState, SelectedIsTheOpenModuleWhileItIsShown)
{
    RailFixture f;
    f.rail.select("clipboard");
    ASSERT_TRUE(f.rail.selected().has_value());
    EXPECT_EQ(f.rail.selected()->id, "clipboard");
    f.preferences().setEnabled(false, "clipboard");
    EXPECT_FALSE(f.rail.selected().has_value());
}

// With a meeting being recorded, open("calendar") leads to the agenda if the meeting has a
// calendar item and to the recorder if not. An agenda that is already open is closed in both
// cases, while the rail stays revealed.
TEST(KorvelRailState, OpeningTheAgendaDuringAMeetingRecording)
{
    struct Case {
        const char* name;
        bool calendarMeeting; // else started by hand
        std::optional<QString> openBefore;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"calendar meeting", true, std::nullopt, "calendar"},
        {"meeting started by hand", false, std::nullopt, "recorder"},
        {"meeting started by hand, from another panel", false, "media", "recorder"},
        {"agenda already open closes it", true, "calendar", std::nullopt},
        {"agenda already open, meeting by hand", false, "calendar", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RailFixture f;
        MeetingRecord record;
        if (c.calendarMeeting) {
            // Filling in the event is what sets a calendar meeting apart; the record of one
            // started by hand keeps its default event.
            record.event.calendarItemIdentifier = "item-7";
            record.event.occurrenceStart = ReferenceDate{760000000};
        }
        f.stores->meetings.setRecords({record});
        f.stores->meetings.setActive(record.id);
        if (c.openBefore)
            f.rail.select(*c.openBefore);
        f.rail.open("calendar");
        EXPECT_TRUE(f.rail.isRevealed());
        EXPECT_EQ(f.rail.selectedID(), c.expected);
    }

    RailFixture idle; // no recording: the agenda itself
    idle.rail.open("calendar");
    EXPECT_EQ(idle.rail.selectedID(), "calendar");
}

// Three drops: one the tray turns down, one it takes, and one made while the files module is off.
TEST(KorvelRailState, DropsGoToTheTrayOnlyWhileItIsOn)
{
    RailFixture f;
    QMimeData drop;
    f.rail.setDropTarget(true);
    f.rail.setFileDragApproaching(true);
    // The tray is asked and says no. The drop still counts as finished, so both drag flags are
    // cleared just as after an accepted one.
    f.stores->tray.accepts = false;
    EXPECT_FALSE(f.rail.receiveDrop(drop));
    EXPECT_EQ(f.stores->tray.acceptCalls, 1);
    EXPECT_FALSE(f.rail.isDropTarget());
    EXPECT_FALSE(f.rail.isFileDragApproaching());

    f.stores->tray.accepts = true;
    f.rail.setDropTarget(true);
    EXPECT_TRUE(f.rail.receiveDrop(drop));
    EXPECT_FALSE(f.rail.isDropTarget());

    // The tray off: the drop is refused and the flags stay as they are.
    RailFixture off;
    off.preferences().setEnabled(false, "files");
    // The drop target flag can be set even with the tray off, whereas the approaching flag below
    // ignores the attempt. No event loop turn runs in between, so the later clearing of flags
    // plays no part here.
    off.rail.setDropTarget(true);
    EXPECT_FALSE(off.rail.receiveDrop(drop));
    EXPECT_EQ(off.stores->tray.acceptCalls, 0);
    EXPECT_TRUE(off.rail.isDropTarget());
    off.rail.setFileDragApproaching(true);
    EXPECT_FALSE(off.rail.isFileDragApproaching());
}

// The rail reacts to preference changes through a posted call, so each row checks twice: right
// after the change, when the flags must still stand, and again once the posted calls have run.
TEST(KorvelRailState, FollowsTheModuleSetOnALaterTurnOfTheRunLoop)
{
    struct Case {
        const char* name;
        std::function<void(KorvelPreferences&)> change;
        // True when the set or order of modules changes; a change of volume alone must stay
        // silent.
        bool announces;
        bool dropFlagsCleared;
        std::optional<QString> selectedAfter;
    };
    const Case cases[] = {
        {"chime volume only", [](KorvelPreferences& p) { p.update([](auto& v) { v.meetingVolume = 0.9; }); }, false,
         false, "files"},
        {"file tray off", [](KorvelPreferences& p) { p.setEnabled(false, "files"); }, true, true, std::nullopt},
        {"another module off", [](KorvelPreferences& p) { p.setEnabled(false, "media"); }, true, false, "files"},
        {"reordered", [](KorvelPreferences& p) { p.update([](auto& v) { v.orderedIDs.move(0, 4); }); }, true, false,
         "files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RailFixture f;
        f.rail.select("files");
        f.rail.setDropTarget(true);
        f.rail.setFileDragApproaching(true);
        // Attached after the setup, so it counts only what the change causes.
        QSignalSpy modulesChanged(&f.rail, &KorvelRailState::modulesChanged);

        c.change(f.preferences());
        EXPECT_TRUE(f.rail.isDropTarget()) << "changed inside the assignment";
        // Waits only where a signal is due; waiting in the silent row would just run into the
        // timeout.
        if (c.announces) {
            EXPECT_TRUE(test::pumpUntil([&] { return modulesChanged.count() > 0; }));
        }
        // Runs whatever is still queued, so that a second announcement, or one in the silent row,
        // would show up in the count below.
        test::deliverPostedCalls();
        EXPECT_EQ(modulesChanged.count(), c.announces ? 1 : 0);
        EXPECT_EQ(f.rail.isDropTarget(), !c.dropFlagsCleared);
        EXPECT_EQ(f.rail.isFileDragApproaching(), !c.dropFlagsCleared);
        EXPECT_EQ(f.rail.selectedID(), c.selectedAfter);
    }
}

// The curve is readable only while a change is being announced, so the handlers sample it from
// inside the signals. Once the calls have returned it is back to none.
TEST(KorvelRailState, ChangesAnimateWithTheirCurve)
{
    RailFixture f;
    std::vector<RailCurve::Kind> seen;
    QObject::connect(&f.rail, &KorvelRailState::isRevealedChanged, [&] { seen.push_back(f.rail.transitionCurve()); });
    QObject::connect(&f.rail, &KorvelRailState::selectedIDChanged, [&] { seen.push_back(f.rail.transitionCurve()); });

    f.rail.reveal(false);                            // rail curve
    f.rail.select("media");                          // module curve
    // The curve given here holds for the duration of the callback, so closing the panel is seen
    // with the module curve.
    f.rail.withCurve(RailCurve::Kind::module, [&] { f.rail.collapseWidget(); });
    f.rail.beginPinPull();
    f.rail.finishPinPull(false);                     // rail curve
    using K = RailCurve::Kind;
    // One entry per signal: reveal, select, collapse, then the hide from the finished pull.
    // Nothing is selected any more by that last step, so it adds a single entry.
    EXPECT_EQ(seen, (std::vector<K>{K::rail, K::module, K::module, K::rail}));
    EXPECT_EQ(f.rail.transitionCurve(), K::none);

    struct CurveCase {
        K kind;
        bool reduceMotion;
        RailCurve expected;
    };
    // With reduced motion the first three values drop to false, 0 and 0, and only the last is set:
    // 0.16 for the rail and 0.12 for a module.
    const CurveCase curves[] = {
        {K::rail, false, {true, 0.46, 0.68, 0, 0}},
        {K::rail, true, {false, 0, 0, 0, 0.16}},
        {K::module, false, {true, 0.52, 0.66, 0, 0}},
        {K::module, true, {false, 0, 0, 0, 0.12}},
    };
    for (const CurveCase& c : curves)
        EXPECT_EQ(RailCurve::of(c.kind, c.reduceMotion), c.expected);
}

} // namespace
} // namespace korvel

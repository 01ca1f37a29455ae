// Cost of one tick of the live-activity model: eight modules on the rail, an approaching
// event, a track playing and 500 reminder alarms, all due and already presented, with the
// presentation gate open so every tick asks the alert state. The tick runs every second on
// the main thread; it should stay under 0.5 ms.

#include "App/Model/KorvelActivitySettings.h"
#include "App/Rail/Activity/DockActivityModel.h"
#include "Core/UserDefaults.h"
#include "Shared/Preferences/KorvelPreferences.h"
#include "tests/App/Model/FakeStores.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

namespace korvel {
namespace {

using namespace korvel::test;

void activityTick(benchmark::State& state)
{
    int argc = 1;
    char name[] = "activity_bench";
    char* argv[] = {name};
    QCoreApplication application(argc, argv);

    const ReferenceDate base{760000000};
    ManualClock clock{base.addingSeconds(-3600)};
    ManualScheduler scheduler(clock);
    MemoryUserDefaults defaults;
    KorvelPreferences preferences(defaults);
    preferences.update([](KorvelPreferencesValues& v) {
        v.enabledIDs = {"calendar", "recorder", "media", "files", "clipboard", "calculator", "reminders", "notes"};
    });
    QStringList log;
    FakeCalendarStore calendar;
    FakeRecorderStore recorder(log);
    FakeMeetingStore meetings(log);
    FakeMediaStore media;
    FakeFileTrayStore tray;
    FakeClipboardStore clipboard;
    FakeRemindersStore reminders;
    reminders.connection = RemindersConnectionState::connected;
    for (int i = 0; i < 500; ++i) {
        reminders.items.push_back(Reminder{QStringLiteral("x-apple-reminder://%1").arg(i), QStringLiteral("Reminder %1").arg(i),
                                           false, base.addingSeconds(-1800 + i),
                                           {ReminderAlarm{std::nullopt, -60}}, QString(), true, true});
    }
    tray.files = 3;
    clipboard.entries = 40;
    calendar.next = CalendarUpcomingEvent{"E1", "C1", base.addingSeconds(300)};
    media.title = "Song";
    media.playing = true;

    DockActivityModel activity(DockActivityStores{calendar, recorder, meetings, media, tray, clipboard, &reminders},
                               std::make_unique<KorvelActivitySettings>(preferences), [] {},
                               std::make_unique<ReminderAlertState>(defaults, clock.now()), clock, scheduler);
    activity.setCanPresentReminder([] { return true; });
    clock.setNow(base);
    activity.tick(base);
    activity.acknowledgeNotice("reminders");
    activity.tick(base.addingSeconds(1));

    int second = 2;
    for (auto _ : state) {
        activity.tick(base.addingSeconds(second));
        second = second == 59 ? 2 : second + 1;
    }
    state.counters["due reminders"] = double(activity.glyphs().at("reminders").count);
}
BENCHMARK(activityTick)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace korvel

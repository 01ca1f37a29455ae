/*
 * Checks the calendar code against files written by the real khal program, which must be
 * installed. Each test points khal at a calendar in a temporary home and has it create an event.
 * One then waits for a running store to notice the new file, and the other reads the folder
 * directly through the source. khal has to be configured before it runs, and its failure must stop
 * the test.
 */
#include "Modules/Calendar/LocalCalendarStore.h"
#include "Platform/Calendar/VdirCalendarSource.h"
#include "Platform/Calendar/VdirWatchThread.h"
#include "tests/Platform/Calendar/CalendarFixture.h"

#include <gtest/gtest.h>

#include <QProcess>

using namespace korvel;
using namespace korvel::test;

namespace {

// Answers each request at once with no folder, so no dialog can hold up the test.
class NoFolderChooser final : public FolderChooser {
public:
    void chooseFolder(const QString&, const QString&, std::function<void(std::optional<QString>)> done) override
    {
        done(std::nullopt);
    }
};

// Points khal at the calendar "home" under `root`, in Berlin.
void configureKhal(const TemporaryHome& home, const QString& root)
{
    writeCalendar(root, QStringLiteral("home"), QStringLiteral("Home"));
    // The date and time formats must match the arguments the tests pass, such as 2026-03-10 and
    // 14:00, and both zones are Berlin so that those times mean Berlin time.
    writeFile(home.configHome() + QStringLiteral("/khal/config"),
              "[calendars]\n[[home]]\npath = " + (root + QStringLiteral("/home")).toUtf8()
                  + "\ntype = calendar\n"
                    "[locale]\ntimeformat = %H:%M\ndateformat = %Y-%m-%d\nlongdateformat = %Y-%m-%d\n"
                    "datetimeformat = %Y-%m-%d %H:%M\nlongdatetimeformat = %Y-%m-%d %H:%M\n"
                    "default_timezone = Europe/Berlin\nlocal_timezone = Europe/Berlin\n"
                    "[default]\ndefault_calendar = home\n");
}

// The assertions end only this helper, so callers check HasFatalFailure() afterwards. The wait
// also fails if khal cannot be started.
void runKhal(const QStringList& arguments)
{
    QProcess khal;
    khal.start(QStringLiteral("khal"), arguments);
    ASSERT_TRUE(khal.waitForFinished(30000));
    ASSERT_EQ(khal.exitCode(), 0) << khal.readAllStandardError().toStdString();
}

} // namespace

TEST(CalendarStoreWithKhal, AnEventMadeWithKhalArrivesThroughTheWatcher)
{
    TemporaryHome home;
    const QString root = home.path() + QStringLiteral("/calendars");
    configureKhal(home, root);

    MemoryUserDefaults defaults;
    defaults.setString(QString::fromLatin1(kCalendarFolderKey), root);
    ManualClock clock(berlinTime(2026, 3, 10, 8));
    ManualScheduler scheduler(clock);
    LocalCalendarStore store(CalendarStoreParts{std::make_unique<VdirCalendarSource>(),
                                                std::make_unique<VdirWatchThread>(QStringLiteral("Calendar watch")),
                                                std::make_unique<NoFolderChooser>(), nullptr, defaults, clock,
                                                scheduler, berlin(), Qt::Monday},
                             clock.now());
    ASSERT_TRUE(store.isConnected());
    // Lets the first load finish, so that the empty list means an empty calendar and not one still
    // being read.
    ASSERT_TRUE(pumpUntil([&] { return !store.isLoading(); }));
    EXPECT_TRUE(store.events().empty());

    runKhal({QStringLiteral("new"), QStringLiteral("-a"), QStringLiteral("home"), QStringLiteral("2026-03-10"),
             QStringLiteral("14:00"), QStringLiteral("15:30"), QStringLiteral("Planning with khal")});
    if (HasFatalFailure())
        return;

    // No reload is asked for, so the event can only arrive through the watcher. The wait also
    // needs loading to be over, so the list is read when complete.
    ASSERT_TRUE(pumpUntil([&] { return !store.events().empty() && !store.isLoading(); }, 30000));
    ASSERT_EQ(store.events().size(), 1u);
    const CalendarEvent& made = store.events().front();
    EXPECT_EQ(made.title, QStringLiteral("Planning with khal"));
    EXPECT_EQ(made.start, berlinTime(2026, 3, 10, 14));
    EXPECT_EQ(made.end, berlinTime(2026, 3, 10, 15, 30));
    EXPECT_EQ(made.calendar.title, QStringLiteral("Home"));
    ASSERT_TRUE(store.nextCalendarEvent());
    EXPECT_EQ(store.nextCalendarEvent()->title, QStringLiteral("Planning with khal"));
}

TEST(CalendarStoreWithKhal, AMonthlyEventMadeWithKhalYearsAgoKeepsItsLocalTime)
{
    TemporaryHome home;
    const QString root = home.path() + QStringLiteral("/calendars");
    configureKhal(home, root);
    // khal writes only the zone's changes around the first occurrence into the file.
    runKhal({QStringLiteral("new"), QStringLiteral("--repeat"), QStringLiteral("monthly"), QStringLiteral("2019-01-13"),
             QStringLiteral("18:00"), QStringLiteral("19:00"), QStringLiteral("Monthly review")});
    if (HasFatalFailure())
        return;
    VdirCalendarSource source(root);
    // The days lie on both sides of the clock change: 18:00 in Berlin is 17:00 UTC in March and
    // November but 16:00 UTC on 13 April. A fixed offset from 2019 would put the April event an
    // hour off.
    for (const QDate day : {QDate(2027, 3, 13), QDate(2027, 4, 13), QDate(2030, 11, 13)}) {
        const auto start = ReferenceDate::fromDateTime(day.startOfDay(berlin()));
        // None of these days has a clock change, so 86,400 seconds span exactly the local day and
        // hold one occurrence.
        const auto events = source.events(start, start.addingSeconds(86400), berlin());
        ASSERT_EQ(events.size(), 1u) << day.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(events[0].start, berlinTime(day.year(), day.month(), day.day(), 18))
            << day.toString(Qt::ISODate).toStdString();
    }
}

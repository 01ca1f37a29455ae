#include "Modules/Calendar/LocalCalendarStore.h"
#include "Platform/Calendar/VdirCalendarSource.h"
#include "tests/Platform/Calendar/CalendarFixture.h"

#include <gtest/gtest.h>

#include <QProcess>

using namespace korvel;
using namespace korvel::test;

namespace {

class NoFolderChooser final : public FolderChooser {
public:
    void chooseFolder(const QString&, const QString&, std::function<void(std::optional<QString>)> done) override
    {
        done(std::nullopt);
    }
};

} // namespace

TEST(CalendarStoreWithKhal, AnEventMadeWithKhalArrivesThroughTheWatcher)
{
    TemporaryHome home;
    const QString root = home.path() + QStringLiteral("/calendars");
    writeCalendar(root, QStringLiteral("home"), QStringLiteral("Home"));
    writeFile(home.configHome() + QStringLiteral("/khal/config"),
              "[calendars]\n[[home]]\npath = " + (root + QStringLiteral("/home")).toUtf8()
                  + "\ntype = calendar\n"
                    "[locale]\ntimeformat = %H:%M\ndateformat = %Y-%m-%d\nlongdateformat = %Y-%m-%d\n"
                    "datetimeformat = %Y-%m-%d %H:%M\nlongdatetimeformat = %Y-%m-%d %H:%M\n"
                    "default_timezone = Europe/Berlin\nlocal_timezone = Europe/Berlin\n"
                    "[default]\ndefault_calendar = home\n");

    MemoryUserDefaults defaults;
    defaults.setString(QString::fromLatin1(kCalendarFolderKey), root);
    ManualClock clock(berlinTime(2026, 3, 10, 8));
    ManualScheduler scheduler(clock);
    LocalCalendarStore store(CalendarStoreParts{std::make_unique<VdirCalendarSource>(),
                                                std::make_unique<NoFolderChooser>(), nullptr, defaults, clock,
                                                scheduler, berlin(), Qt::Monday},
                             clock.now());
    ASSERT_TRUE(store.isConnected());
    EXPECT_TRUE(store.events().empty());

    QProcess khal;
    khal.start(QStringLiteral("khal"), {QStringLiteral("new"), QStringLiteral("-a"), QStringLiteral("home"),
                                        QStringLiteral("2026-03-10"), QStringLiteral("14:00"), QStringLiteral("15:30"),
                                        QStringLiteral("Planning with khal")});
    ASSERT_TRUE(khal.waitForFinished(30000));
    ASSERT_EQ(khal.exitCode(), 0) << khal.readAllStandardError().toStdString();

    ASSERT_TRUE(pumpUntil([&] { return !store.events().empty(); }, 5000));
    ASSERT_EQ(store.events().size(), 1u);
    const CalendarEvent& made = store.events().front();
    EXPECT_EQ(made.title, QStringLiteral("Planning with khal"));
    EXPECT_EQ(made.start, berlinTime(2026, 3, 10, 14));
    EXPECT_EQ(made.end, berlinTime(2026, 3, 10, 15, 30));
    EXPECT_EQ(made.calendar.title, QStringLiteral("Home"));
    ASSERT_TRUE(store.nextCalendarEvent());
    EXPECT_EQ(store.nextCalendarEvent()->title, QStringLiteral("Planning with khal"));
}

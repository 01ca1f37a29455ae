// The agenda opening on today with five ordinary events, first alone, then beside an event that
// repeats every second from the start of today (COUNT of 100 million). For each calendar: the
// time the store took to read the day on its worker; then, with the store loaded, the time from
// making the agenda view (given the store, in a window) to the first frame that shows its
// timeline, and the resident memory that added, median and largest of seven openings; and the
// timeline rows made.

#include "Core/Clock.h"
#include "Core/UserDefaults.h"
#include "Modules/Calendar/LocalCalendarStore.h"
#include "Platform/Calendar/VdirCalendarSource.h"
#include "Platform/Calendar/VdirWatchThread.h"
#include "bench/BenchPump.h"
#include "bench/BenchResident.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace korvel;

namespace {

// Answers at once, before chooseFolder returns, that no folder was chosen, so no dialog can hold
// up a run.
class NoFolderChooser final : public FolderChooser {
public:
    void chooseFolder(const QString&, const QString&, std::function<void(std::optional<QString>)> done) override
    {
        done(std::nullopt);
    }
};

// Each call writes a calendar of one event. `lines` must end in CRLF, because END:VEVENT is
// appended straight after it.
void writeItem(const QString& path, const QByteArray& uid, const QByteArray& lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("Cannot write %s", qUtf8Printable(path));
    file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\nBEGIN:VEVENT\r\nUID:" + uid
               + "\r\nDTSTAMP:20240101T000000Z\r\n" + lines + "END:VEVENT\r\nEND:VCALENDAR\r\n");
}

// The quoted T and Z are literal text, so the time has to be converted to UTC first: 09:00 at
// UTC+2 becomes 070000Z.
QByteArray utcStamp(const QDateTime& time)
{
    return time.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
}


// Walks the whole visual tree, so rows scrolled out of view count as well as those on screen.
int timelineRows(QQuickItem* item)
{
    int count = item->objectName() == QLatin1String("timelineRow") ? 1 : 0;
    for (QQuickItem* child : item->childItems())
        count += timelineRows(child);
    return count;
}

// Sorts its own copy. `values` must not be empty; with seven runs the median is the fourth
// smallest.
void report(const char* what, std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::printf("  %s: median %.1f, largest %.1f\n", what, values[values.size() / 2], values.back());
}

// Reads the calendars under `root` into a store and opens the agenda on it seven times.
bool measure(const char* name, const QString& root, QQmlEngine& engine, QQuickWindow& window)
{
    std::printf("%s\n", name);
    // Declared ahead of the store, so the defaults, clock and scheduler are destroyed after it.
    MemoryUserDefaults defaults;
    defaults.setString(QString::fromLatin1(kCalendarFolderKey), root);
    SystemClock clock;
    QtScheduler scheduler;
    // Started before the store is constructed, so the reading time includes construction and the
    // wait until isLoading turns false.
    QElapsedTimer reading;
    reading.start();
    LocalCalendarStore store(CalendarStoreParts{std::make_unique<VdirCalendarSource>(),
                                                std::make_unique<VdirWatchThread>(QStringLiteral("Calendar watch")),
                                                std::make_unique<NoFolderChooser>(), nullptr, defaults, clock,
                                                scheduler},
                             clock.now());
    if (!bench::pumpUntil([&] { return !store.isLoading(); }, 20000)) {
        std::fprintf(stderr, "The calendar store did not load.\n");
        return false;
    }
    std::printf("  the store read the day: %.1f ms, %zu occurrences\n", double(reading.nsecsElapsed()) / 1e6,
                store.events().size());

    std::vector<double> milliseconds;
    std::vector<double> megabytes;
    int rows = 0;
    // The engine is shared by all runs and by both calendars, so types loaded in the first run
    // need not be loaded again later.
    for (int run = 0; run < 7; ++run) {
        // Taken before the component exists, so compiling the QML counts towards the added memory,
        // as it does towards the time.
        const double before = bench::residentMegabytes(QCoreApplication::applicationPid());
        QElapsedTimer timer;
        timer.start();
        QQmlComponent component(&engine);
        // The Flickable is as tall as the window while its content takes the agenda's full height;
        // the alias lets the code below reach the agenda inside it.
        component.setData("import QtQuick\nimport Korvel.Modules.Calendar\n"
                          "Flickable { width: 360; height: 900; contentWidth: width\n"
                          "  contentHeight: agenda.height\n  property alias agenda: agenda\n"
                          "  CalendarModuleView { id: agenda; width: 360 } }",
                          QUrl());
        // The unique_ptr is the owner: setParentItem below sets only the visual parent, so the
        // window does not delete the view.
        std::unique_ptr<QQuickItem> view(qobject_cast<QQuickItem*>(component.create()));
        if (!view) {
            std::fprintf(stderr, "%s\n", qUtf8Printable(component.errorString()));
            return false;
        }
        auto* agenda = view->property("agenda").value<QQuickItem*>();
        // The panel's scroll view, where the view takes one.
        if (agenda->metaObject()->indexOfProperty("viewport") >= 0)
            agenda->setProperty("viewport", QVariant::fromValue<QObject*>(view.get()));
        agenda->setProperty("store", QVariant::fromValue<QObject*>(&store));
        view->setParentItem(window.contentItem());
        bool drawn = false;
        // Checked at every swapped frame, since the first frames may come before the timeline has
        // rows; a frame without them leaves the wait going.
        const auto connection = QObject::connect(&window, &QQuickWindow::frameSwapped, [&] {
            drawn = timelineRows(view.get()) > 0;
        });
        // Requests a frame, so that the wait does not depend on something else in the scene
        // changing.
        window.update();
        if (!bench::pumpUntil([&] { return drawn; }, 60000)) {
            std::fprintf(stderr, "The agenda did not draw its timeline.\n");
            return false;
        }
        // The clock is read before the memory and the rows, so their cost stays out of the time.
        milliseconds.push_back(double(timer.nsecsElapsed()) / 1e6);
        megabytes.push_back(bench::residentMegabytes(QCoreApplication::applicationPid()) - before);
        rows = timelineRows(view.get());
        // The handler holds `view` and `drawn` by reference and the window outlives the run, so it
        // is disconnected before the view goes.
        QObject::disconnect(connection);
        view.reset();
        // The condition is never true, so this runs the event loop for the full 100 ms and lets
        // work left by the closed view finish before the next run's memory baseline.
        bench::pumpUntil([] { return false; }, 100);
    }
    report("from making the agenda to its timeline drawn (ms)", milliseconds);
    report("resident memory the open agenda added (MB)", megabytes);
    std::printf("  timeline rows made: %d\n", rows);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the application is constructed, which is when Qt picks its platform; a
    // platform set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QTemporaryDir home;
    const QDateTime morning(QDate::currentDate(), QTime(9, 0));
    const auto calendar = [&](const QString& name, bool heartbeat) {
        const QString root = home.path() + u'/' + name;
        QDir().mkpath(root + QStringLiteral("/home"));
        // Half-hour events 90 minutes apart, at 9:00, 10:30, 12:00, 13:30 and 15:00 local time, so
        // none overlap.
        for (int index = 0; index < 5; ++index) {
            const QDateTime start = morning.addSecs(index * 5400);
            writeItem(root + QStringLiteral("/home/event%1.ics").arg(index), "event" + QByteArray::number(index),
                      "SUMMARY:Event " + QByteArray::number(index) + "\r\nDTSTART:" + utcStamp(start)
                          + "\r\nDTEND:" + utcStamp(start.addSecs(1800)) + "\r\n");
        }
        // 100 million seconds is about 1,157 days, so the repetition covers all of today, 86,400
        // occurrences on a 24-hour day.
        if (heartbeat)
            writeItem(root + QStringLiteral("/home/heartbeat.ics"), "heartbeat",
                      "SUMMARY:Heartbeat\r\nDTSTART:" + utcStamp(QDateTime(QDate::currentDate(), QTime(0, 0)))
                          + "\r\nRRULE:FREQ=SECONDLY;COUNT=100000000\r\n");
        return root;
    };
    const QString ordinary = calendar(QStringLiteral("ordinary"), false);
    const QString withHeartbeat = calendar(QStringLiteral("heartbeat"), true);

    QQmlEngine engine;
    // Lets the engine find the Korvel.Modules.Calendar import among the compiled-in resources.
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQuickWindow window;
    window.resize(360, 900);
    window.show();
    // The ordinary calendar goes first, and the second is measured only if it succeeded.
    if (!measure("five events", ordinary, engine, window)
        || !measure("five events and one repeating every second", withHeartbeat, engine, window))
        return 1;
    return 0;
}

// The agenda opening with a calendar that holds an event repeating every second (COUNT of 100
// million, begun in 2024) beside five ordinary events today: the store has read the day, and
// the agenda view is made, given the store and shown in a window until its timeline is drawn.
// Reports the time from making the view to that frame, and the resident memory it added,
// median and largest over the runs.

#include "bench/BenchResident.h"
#include "Core/Clock.h"
#include "Core/UserDefaults.h"
#include "Modules/Calendar/LocalCalendarStore.h"
#include "Platform/Calendar/VdirCalendarSource.h"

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

class NoFolderChooser final : public FolderChooser {
public:
    void chooseFolder(const QString&, const QString&, std::function<void(std::optional<QString>)> done) override
    {
        done(std::nullopt);
    }
};

void writeItem(const QString& path, const QByteArray& uid, const QByteArray& lines)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\nBEGIN:VEVENT\r\nUID:" + uid
               + "\r\nDTSTAMP:20240101T000000Z\r\n" + lines + "END:VEVENT\r\nEND:VCALENDAR\r\n");
}

bool pumpUntil(const std::function<bool()>& done, int milliseconds = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

int timelineRows(QQuickItem* item)
{
    int count = item->objectName() == QLatin1String("timelineRow") ? 1 : 0;
    for (QQuickItem* child : item->childItems())
        count += timelineRows(child);
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QTemporaryDir home;
    const QString root = home.path() + QStringLiteral("/calendars");
    QDir().mkpath(root + QStringLiteral("/home"));
    writeItem(root + QStringLiteral("/home/heartbeat.ics"), "heartbeat",
              "SUMMARY:Heartbeat\r\nDTSTART:20240101T000000Z\r\nRRULE:FREQ=SECONDLY;COUNT=100000000\r\n");
    const QDateTime today = QDateTime(QDate::currentDate(), QTime(9, 0));
    for (int index = 0; index < 5; ++index) {
        const QDateTime start = today.addSecs(index * 5400).toUTC();
        const QByteArray stamp = start.toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
        const QByteArray end = start.addSecs(1800).toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
        writeItem(root + QStringLiteral("/home/event%1.ics").arg(index), "event" + QByteArray::number(index),
                  "SUMMARY:Event " + QByteArray::number(index) + "\r\nDTSTART:" + stamp + "\r\nDTEND:" + end + "\r\n");
    }

    MemoryUserDefaults defaults;
    defaults.setString(QString::fromLatin1(kCalendarFolderKey), root);
    SystemClock clock;
    QtScheduler scheduler;
    LocalCalendarStore store(CalendarStoreParts{std::make_unique<VdirCalendarSource>(),
                                                std::make_unique<NoFolderChooser>(), nullptr, defaults, clock,
                                                scheduler},
                             clock.now());
    if (!pumpUntil([&] { return !store.isLoading(); })) {
        std::fprintf(stderr, "The calendar store did not load.\n");
        return 1;
    }
    std::printf("events of the day from the store: %zu\n", store.events().size());

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQuickWindow window;
    window.resize(360, 900);
    window.show();
    std::vector<double> milliseconds;
    std::vector<double> megabytes;
    int rows = 0;
    for (int run = 0; run < 7; ++run) {
        const double before = bench::residentMegabytes(QCoreApplication::applicationPid());
        QElapsedTimer timer;
        timer.start();
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Korvel.Modules.Calendar\n"
                          "Flickable { id: scroll; width: 360; height: 900; contentWidth: width\n"
                          "  contentHeight: agenda.height\n  property alias agenda: agenda\n"
                          "  CalendarModuleView { id: agenda; width: 360; viewport: scroll } }",
                          QUrl());
        std::unique_ptr<QQuickItem> view(qobject_cast<QQuickItem*>(component.create()));
        if (!view) {
            std::fprintf(stderr, "%s\n", qUtf8Printable(component.errorString()));
            return 1;
        }
        view->property("agenda").value<QQuickItem*>()->setProperty("store", QVariant::fromValue<QObject*>(&store));
        view->setParentItem(window.contentItem());
        bool drawn = false;
        const auto connection = QObject::connect(&window, &QQuickWindow::frameSwapped, [&] {
            drawn = timelineRows(view.get()) > 0;
        });
        window.update();
        if (!pumpUntil([&] { return drawn; })) {
            std::fprintf(stderr, "The agenda did not draw its timeline.\n");
            return 1;
        }
        milliseconds.push_back(double(timer.nsecsElapsed()) / 1e6);
        megabytes.push_back(bench::residentMegabytes(QCoreApplication::applicationPid()) - before);
        rows = timelineRows(view.get());
        QObject::disconnect(connection);
        view.reset();
        pumpUntil([] { return false; }, 100);
    }
    const auto report = [](const char* what, std::vector<double> values) {
        std::sort(values.begin(), values.end());
        std::printf("%s: median %.1f, largest %.1f\n", what, values[values.size() / 2], values.back());
    };
    report("from making the agenda to its timeline drawn (ms)", milliseconds);
    report("resident memory the open agenda added (MB)", megabytes);
    std::printf("timeline rows made: %d\n", rows);
    return 0;
}

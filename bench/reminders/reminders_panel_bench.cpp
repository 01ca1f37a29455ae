// The reminders panel opening on one list of 5,000 to-dos, beside the same opening on a list
// of 20. Each opening runs in a process of its own (this program started again with the
// case's count), so that what one left behind does not count in the other. A run: the store
// reads the folder and its rows are made; then the resident memory, the time from making the
// panel (in a scroll view of the rail panel's size, as the rail holds it) to its first frame,
// and the resident memory with the panel open and the rows it made. Medians of five runs.

#include "Modules/Reminders/LocalRemindersStore.h"
#include "Modules/Reminders/RemindersViewModel.h"
#include "bench/BenchOpenings.h"
#include "tests/support/VdirRemindersParts.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>

using namespace korvel;

namespace {

constexpr int kRuns = 5;

// A folder of one list holding `count` to-dos, a third of them due.
QString writeList(const QString& home, int count)
{
    const QString list = home + QStringLiteral("/reminders/errands");
    QDir().mkpath(list);
    QFile name(list + QStringLiteral("/displayname"));
    if (!name.open(QIODevice::WriteOnly) || name.write("Errands") < 0)
        return {};
    for (int item = 0; item < count; ++item) {
        const QByteArray due = item % 3 == 0 ? "DUE:202603" + QByteArray::number(10 + item % 18) + "T0930\r\n" : "";
        QFile file(QStringLiteral("%1/%2.ics").arg(list).arg(item));
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\nBEGIN:VTODO\r\nUID:" + QByteArray::number(item)
                   + "\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Reminder number " + QByteArray::number(item) + "\r\n" + due
                   + "END:VTODO\r\nEND:VCALENDAR\r\n");
    }
    return home + QStringLiteral("/reminders");
}

class NoChooser final : public FolderChooser {
public:
    void chooseFolder(const QString&, const QString&, std::function<void(std::optional<QString>)> done) override
    {
        done(std::nullopt);
    }
};

int countNamed(QQuickItem* item, const QString& name)
{
    int found = item->objectName() == name ? 1 : 0;
    for (QQuickItem* child : item->childItems())
        found += countNamed(child, name);
    return found;
}

// One opening on `count` to-dos; prints "resident-before first-draw-ms resident-open rows-made".
int measureOpening(int count)
{
    QTemporaryDir home;
    const QString root = writeList(home.path(), count);
    MemoryUserDefaults defaults;
    defaults.setString(QString::fromLatin1(kRemindersFolderKey), root);
    LocalRemindersStore store(test::vdirRemindersParts(defaults, std::make_unique<NoChooser>()));
    RemindersViewModel view(store, RemindersMeetingHooks{});
    if (!bench::pumpUntil([&] { return view.rows()->rowCount() == count; }, 120000)) {
        std::fprintf(stderr, "The store did not list the %d to-dos.\n", count);
        return 1;
    }
    bench::pumpUntil([] { return false; }, 200);
    const double before = bench::trimmedResidentMegabytes();

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.rootContext()->setContextProperty(QStringLiteral("remindersView"), &view);
    QElapsedTimer timer;
    timer.start();
    double firstDraw = 0;
    const std::unique_ptr<QQuickWindow> window = bench::drawnWindow(
        engine,
        "import QtQuick\nimport Korvel.Modules.Reminders\n"
        "Window { width: 384; height: 640; visible: true\n"
        "  Flickable { anchors.fill: parent; contentWidth: width; contentHeight: panel.height\n"
        "    RemindersModuleView { id: panel; width: 384; store: remindersView } } }",
        timer, firstDraw);
    if (!window)
        return 1;
    bench::pumpUntil([] { return false; }, 300);
    std::printf("%.1f %.1f %.1f %d\n", before, firstDraw, bench::trimmedResidentMegabytes(),
                countNamed(window->contentItem(), QStringLiteral("reminderRow")));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && qstrcmp(argv[1], "--opening") == 0) {
        QGuiApplication application(argc, argv);
        return measureOpening(QByteArray(argv[2]).toInt());
    }
    QCoreApplication application(argc, argv);
    const int counts[] = {20, 5000};
    const auto figures = bench::runOpenings({QString::number(counts[0]), QString::number(counts[1])}, kRuns);
    if (figures.empty())
        return 1;
    for (int index = 0; index < 2; ++index) {
        // Resident before, first draw, resident open, rows made.
        const std::vector<std::vector<double>>& f = figures[index];
        std::printf("%d to-dos: resident %.1f MB before the panel, %.1f MB with it open (%+.1f MB), %.0f rows made; "
                    "first draw %.1f ms (largest %.1f ms)\n",
                    counts[index], bench::median(f[0]), bench::median(f[2]), bench::median(f[2]) - bench::median(f[0]),
                    bench::median(f[3]), bench::median(f[1]), bench::largest(f[1]));
    }
    return 0;
}

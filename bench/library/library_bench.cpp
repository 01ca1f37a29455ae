// The meetings tab over a library of 1,000 meetings: building the row models of every
// meeting, and scrolling the lazy list through them offscreen, one 40 px step per frame.
// A frame should stay under 16 ms while scrolling; memory is the process's resident size.

#include "Meetings/Views/MeetingLibrarySectionModel.h"
#include "Meetings/Views/MeetingRowModel.h"
#include "bench/BenchMain.h"
#include "tests/support/FakeMeetingStore.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <fstream>

namespace korvel {
namespace {

// Fills a fake store with generated meetings and times two ways of showing them: making the
// section and row models directly, and stepping a QML Flickable that hosts the section. Both
// benchmarks use the same generator and report resident memory once their timed loop has ended.
// The store is filled before timing starts, so generating the records is not in the result.
QList<MeetingRecord> library(int count)
{
    QList<MeetingRecord> records;
    const ReferenceDate start{790000000};
    for (int i = 0; i < count; ++i) {
        MeetingRecord record;
        record.event.title = QStringLiteral("Meeting number %1 about the quarterly plan").arg(i);
        // Starts run backwards an hour apart, newest first: meeting 999 begins 3,596,400 s before
        // meeting 0.
        record.startedAt = start.addingSeconds(-3600.0 * i);
        record.duration = 600 + i;
        // Mixes row states: indexes 0, 7, 14 and so on fail, 143 of 1,000.
        record.status = i % 7 == 0 ? MeetingStatus::failed : MeetingStatus::ready;
        // Multiples of 3 go without a microphone file, so meetings 0, 21, 42 and so on are both
        // failed and without one.
        if (i % 3)
            record.microphoneFile = kMeetingMicrophoneFileName;
        records.append(record);
    }
    return records;
}

// Reads the first two fields of statm, total and resident size, both counted in pages. With 4096
// bytes to a page, 25,600 resident pages give 100 MB. If the file cannot be read, the result is 0.
double residentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * 4096 / (1024 * 1024);
}

void buildRowModels(benchmark::State& state)
{
    QStringList log;
    test::FakeMeetingStore store{log};
    store.setRecords(library(1000));
    for (auto _ : state) {
        // Made anew each round, so attaching the store and building the rows are timed along with
        // the row models.
        MeetingLibrarySectionModel section;
        section.setStore(&store);
        QAbstractItemModel* rows = section.rows();
        int characters = 0;
        for (int i = 0; i < rows->rowCount(); ++i) {
            MeetingRowModel row;
            row.setStore(&store);
            row.setMeetingId(rows->index(i, 0).data(MeetingLibraryRows::meetingIdRole).toString());
            characters += row.title().size() + row.detailText().size() + row.statusText().size() + row.tileSymbol().size();
        }
        benchmark::DoNotOptimize(characters);
    }
    state.counters["resident_MB"] = residentMegabytes();
}
BENCHMARK(buildRowModels)->Unit(benchmark::kMillisecond);

void scrollLazyList(benchmark::State& state)
{
    QStringList log;
    test::FakeMeetingStore store{log};
    store.setRecords(library(1000));
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    // In a scroll view as the capture panel holds it.
    component.setData("import QtQuick\nimport Korvel.Meetings.Views\n"
                      "Flickable { width: 360; height: 600; contentWidth: width; contentHeight: section.height\n"
                      "  property alias section: section\n"
                      "  MeetingLibrarySection { id: section; width: 360 } }",
                      QUrl());
    // Creation is split in two so that the store is set before completeCreate() finishes the
    // component.
    std::unique_ptr<QQuickItem> view(qobject_cast<QQuickItem*>(component.beginCreate(engine.rootContext())));
    if (!view) {
        state.SkipWithError(component.errorString().toUtf8().constData());
        return;
    }
    view->property("section").value<QObject*>()->setProperty("store", QVariant::fromValue(static_cast<QObject*>(&store)));
    component.completeCreate();
    QQuickWindow window;
    // Sets only the visual parent; the unique_ptr still owns the view.
    view->setParentItem(window.contentItem());
    window.resize(360, 800);
    window.show();
    QObject* list = view->property("section").value<QObject*>()->property("list").value<QObject*>();
    double y = 0;
    for (auto _ : state) {
        const double height = view->property("contentHeight").toDouble();
        // Goes back to the top when another step would pass the last full 600 px page. With a
        // content height of 1000, y climbs to 400 and then returns to 0; below 640 it stays at 0.
        y = y + 40 > height - 600 ? 0 : y + 40;
        view->setProperty("contentY", y);
        QCoreApplication::processEvents();
        // Grabbing renders the window and reads its pixels back, so both are part of the frame
        // time.
        benchmark::DoNotOptimize(window.grabWindow());
    }
    state.counters["delegates"] = double(list->property("count").toInt());
    state.counters["resident_MB"] = residentMegabytes();
}
BENCHMARK(scrollLazyList)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace korvel

int main(int argc, char** argv)
{
    // Must be set before the QGuiApplication exists, because Qt picks its platform plugin when
    // that is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return korvel::bench::runBenchmarks<QGuiApplication>(argc, argv);
}

// Building the settings view offscreen with its five pages, each with groups of rows, as the
// window keeps it for the whole run: the time to build and lay it out, and the memory it
// adds (resident set, counter "added_MB"). Targets: under 200 ms and 30 MB.

#include "Core/UserDefaults.h"
#include "Settings/KorvelSettingsController.h"
#include "Shared/Preferences/KorvelPreferences.h"
#include "bench/BenchMain.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <fstream>
#include <unistd.h>

namespace korvel {
namespace {

// Measures building the settings view from inline QML with no visible window. Each pass makes a
// fresh controller and window, reads the resident set, creates the view with the controller as an
// initial property, attaches it and runs the event loop before reading the resident set again. The
// preferences, the QML engine and the component are shared by the passes, so types and caches the
// engine loads in the first pass are already there in the later ones.
constexpr char kView[] = R"(
import QtQuick
import Korvel.Rendering.Design
import Korvel.Settings
KorvelSettingsView {
    width: 584; height: 700
    korvletsPage: page
    activityPage: page
    feedbackPage: page
    speechPage: page
    aboutPage: page
    property Component page: Component { KorvelSettingsPage { id: p
        Repeater { model: 4
            KorvelSettingsGroup { required property int index; title: "Group " + index; slot: index
                page: p.key; controller: p.controller
                KorvelSettingsRow { label: "Switch"; KorvelSettingsSwitch { checked: true } }
                KorvelSettingsSeparator {}
                KorvelSettingsRow { label: "Value"; KorvelSettingsValue { value: 45; unit: "%" } }
                KorvelSettingsSeparator {}
                KorvelSettingsRow { label: "Style"; KorvelSettingsIconStylePicker { controller: p.controller } } } } } }
}
)";

double residentMegabytes()
{
    // The first two fields of statm are the total and the resident size, both in pages. With
    // 4096-byte pages, 25600 resident pages give 100 MB.
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void buildSettingsView(benchmark::State& state)
{
    MemoryUserDefaults defaults;
    KorvelPreferences preferences(defaults);
    QQmlEngine engine;
    // Set before setData, which resolves the imports in kView.
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(kView, QUrl());
    double added = 0;
    for (auto _ : state) {
        KorvelSettingsController controller(&preferences, {});
        QQuickWindow window;
        const double before = residentMegabytes();
        // The view is declared after the controller and the window, so it is destroyed before
        // them.
        std::unique_ptr<QQuickItem> view(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{"controller", QVariant::fromValue(&controller)}})));
        if (!view) {
            state.SkipWithError(component.errorString().toStdString().c_str());
            break;
        }
        // This sets only the visual parent; the unique_ptr stays the owner.
        view->setParentItem(window.contentItem());
        view->polish();
        QCoreApplication::processEvents();
        // Overwritten on each pass, so the counter reports the last one.
        added = residentMegabytes() - before;
        benchmark::DoNotOptimize(controller.hasReportedHeight());
    }
    state.counters["added_MB"] = added;
}
BENCHMARK(buildSettingsView)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
} // namespace korvel

int main(int argc, char** argv)
{
    // Qt reads this variable when the application object is constructed, so it has to be set
    // first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return korvel::bench::runBenchmarks<QGuiApplication>(argc, argv);
}

#pragma once
// A view's opening measured case by case, each in a process of its own, so that what one case
// left behind does not count in the other: the bench starts itself again with
// "--opening ARGUMENT" per case, and that process prints its figures on one line.

#include "bench/BenchPump.h"
#include "bench/BenchResident.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <memory>
#include <vector>

namespace korvel::bench {

// Megabytes of this process's resident set once the allocator has handed back what it could.
inline double trimmedResidentMegabytes()
{
    malloc_trim(0);
    return residentMegabytes(QCoreApplication::applicationPid());
}

// Milliseconds from the start of `timer` to the window's first frame; -1 when none came.
inline double firstFrameMilliseconds(QQuickWindow& window, const QElapsedTimer& timer)
{
    bool drawn = false;
    const QMetaObject::Connection connection =
        QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { drawn = true; });
    const bool came = pumpUntil([&] { return drawn; }, 120000);
    QObject::disconnect(connection);
    return came ? double(timer.nsecsElapsed()) / 1e6 : -1;
}

// The window `qml` makes, timed from the start of `timer` to its first frame in `firstDraw`;
// null, with a message, when it could not be made or drawn.
inline std::unique_ptr<QQuickWindow> drawnWindow(QQmlEngine& engine, const QByteArray& qml, const QElapsedTimer& timer,
                                                 double& firstDraw)
{
    QQmlComponent component(&engine);
    component.setData(qml, QUrl());
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    if (!window) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(component.errorString()));
        return nullptr;
    }
    firstDraw = firstFrameMilliseconds(*window, timer);
    if (firstDraw < 0) {
        std::fprintf(stderr, "The window did not draw.\n");
        return nullptr;
    }
    return window;
}

// The figures of `runs` rounds of the openings with `arguments`, the cases taking turns so
// that a change of the machine's load falls on all: per case, per figure, the values of the
// rounds. Empty when an opening failed.
inline std::vector<std::vector<std::vector<double>>> runOpenings(const QStringList& arguments, int runs)
{
    std::vector<std::vector<std::vector<double>>> figures(arguments.size());
    for (int run = 0; run < runs; ++run) {
        for (qsizetype index = 0; index < arguments.size(); ++index) {
            QProcess opening;
            opening.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            opening.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--opening"), arguments[index]});
            if (!opening.waitForFinished(600000) || opening.exitCode() != 0) {
                std::fprintf(stderr, "The opening with %s failed.\n", qPrintable(arguments[index]));
                return {};
            }
            const QList<QByteArray> printed = opening.readAllStandardOutput().trimmed().split(' ');
            figures[index].resize(printed.size());
            for (qsizetype figure = 0; figure < printed.size(); ++figure)
                figures[index][figure].push_back(printed[figure].toDouble());
        }
    }
    return figures;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

inline double largest(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

} // namespace korvel::bench

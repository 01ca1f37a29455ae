// Painting the meeting map's bar of a three-hour meeting with 5,000 speaker spans in twelve
// chapters into a 600 × 12 pt area at 2× scale. Target: under 2 ms per paint.

#include "Meetings/Detail/Playback/MeetingMapBar.h"
#include "bench/BenchMain.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

namespace korvel {
namespace {

void paintLongMeetingBar(benchmark::State& state)
{
    const double duration = 3 * 3600;
    MeetingRecord meeting;
    for (int s = 1; s <= 6; ++s)
        meeting.speakers.append({QStringLiteral("speaker-%1").arg(s), QStringLiteral("Speaker %1").arg(s)});
    MeetingTimeline timeline;
    timeline.duration = duration;
    const int spans = 5000;
    // Spans start every 10800 / 5000 = 2.16 s and last 1.944 s, which leaves gaps of 0.216 s: they
    // are in time order and never overlap. The speaker changes at each span, and i % 6 + 1 stays
    // within the six ids added above.
    for (int i = 0; i < spans; ++i) {
        const double start = duration * i / spans;
        timeline.spans.append({QStringLiteral("speaker-%1").arg(i % 6 + 1), start, start + duration / spans * 0.9});
    }
    // Chapters adjoin without gaps, 900 s each: c = 1 runs from 900 to 1800.
    for (int c = 0; c < 12; ++c)
        timeline.chapters.append({QStringLiteral("c%1").arg(c), c + 1, QStringLiteral("Chapter"), duration * c / 12,
                                  duration * (c + 1) / 12, {}});
    QImage image(1200, 24, QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, the 1200 × 24 pixels measure 600 × 12 in painter coordinates, the size
    // given to paintBar.
    image.setDevicePixelRatio(2);
    for (auto _ : state) {
        // Clearing is part of the measured time.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        MeetingMapBar::paintBar(&painter, QSizeF(600, 12), timeline, meeting);
    }
}
BENCHMARK(paintLongMeetingBar)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace korvel

int main(int argc, char** argv)
{
    // QGuiApplication picks its platform plugin when constructed, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return korvel::bench::runBenchmarks<QGuiApplication>(argc, argv);
}

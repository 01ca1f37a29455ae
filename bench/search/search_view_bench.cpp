// The search window's work on every render: grouping a 200-hit response into days and
// meetings, and marking the query in a 240-character snippet.

#include "Meetings/Search/Views/MeetingSearchViewRules.h"

#include <benchmark/benchmark.h>

#include <QColor>

using namespace korvel;

namespace {

// 200 hits of 40 meetings over 20 days, five hits each, in index order (newest first).
QList<MeetingSearchHit> response()
{
    QList<MeetingSearchHit> hits;
    const QDateTime newest = QDateTime::fromString(QStringLiteral("2026-03-31T15:00:00Z"), Qt::ISODate);
    for (int meeting = 0; meeting < 40; ++meeting) {
        const QUuid id = QUuid::createUuid();
        const QDateTime start = newest.addSecs(-qint64(meeting) * 12 * 3600);
        for (int item = 0; item < 5; ++item) {
            MeetingSearchHit hit;
            hit.meetingID = id;
            hit.startedAt = start;
            hit.kind = item == 0 ? MeetingSearchHitKind::note : MeetingSearchHitKind::transcript;
            hit.id = meetingSearchHitID(id, hit.kind, QString::number(item));
            hits.append(hit);
        }
    }
    return hits;
}

void BM_GroupResponse(benchmark::State& state)
{
    const QList<MeetingSearchHit> hits = response();
    const QTimeZone zone("Europe/Berlin");
    for (auto _ : state) {
        auto days = meetingSearchDaySections(hits, zone);
        auto collapsible = meetingSearchCollapsibleMeetings(hits);
        benchmark::DoNotOptimize(days);
        benchmark::DoNotOptimize(collapsible);
    }
}
BENCHMARK(BM_GroupResponse)->Unit(benchmark::kMicrosecond);

void BM_HighlightSnippet(benchmark::State& state)
{
    QString snippet;
    while (snippet.size() < 240)
        snippet += QStringLiteral("Pricing stays unchanged until the pilot ends; Ana sends the memo on Friday. ");
    snippet.truncate(240);
    const QColor accent(230, 183, 149);
    for (auto _ : state)
        benchmark::DoNotOptimize(meetingSearchHighlightedMarkup(snippet, QStringLiteral("memo friday pilot"), accent));
}
BENCHMARK(BM_HighlightSnippet)->Unit(benchmark::kMicrosecond);

} // namespace

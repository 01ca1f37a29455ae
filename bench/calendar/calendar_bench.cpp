// Day and next-24-hour queries over a vdir root of 2,000 items, 200 of them series begun
// years ago: a cold scan (every file parsed) and warm queries (every file cached). Then one
// calendar file of 200,000 events (about 22 MB): reading and indexing it, and a day's query.

#include "Modules/Calendar/CalendarAgenda.h"
#include "Modules/Calendar/CalendarAgendaText.h"
#include "Modules/Calendar/CalendarEventPresentation.h"
#include "Platform/Calendar/VdirCalendarSource.h"
#include "Platform/Calendar/VdirFolders.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace korvel;

namespace {

// Measures how long the calendar source takes to answer day and 24-hour queries, and what one
// agenda render costs in texts and colours. Two generators write calendar trees into temporary
// folders held in function statics, so repeated runs of a benchmark share one tree. The cold
// benchmarks build their source inside the timed loop; the warm ones build it before the loop and
// run one untimed query to fill it. Query dates are fixed in June 2025 and read in the zone
// returned here, so they depend neither on today nor on the machine's own zone.
const QTimeZone& zone()
{
    static const QTimeZone berlin("Europe/Berlin");
    return berlin;
}

// Reads the numbers as Berlin wall time: at(2025, 6, 10) is 22:00 UTC on 9 June, as summer time is
// two hours ahead. The date must exist, so a caller that adds a day offset has to stay inside the
// month.
ReferenceDate at(int year, int month, int day, int hour = 0)
{
    return ReferenceDate::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, 0), zone()));
}

// Converts to UTC before formatting, since the literal Z marks the digits as UTC: 08:00 in Berlin
// on 1 January 2025 becomes 20250101T070000Z.
QByteArray stamp(const QDateTime& time) { return time.toUTC().toString("yyyyMMdd'T'HHmmss'Z'").toLatin1(); }

// 20 calendars of 100 items; every tenth item a daily or weekly series begun in 2018.
QString writeRoot(QTemporaryDir& dir)
{
    const QString root = dir.path() + "/calendars";
    const QDateTime base(QDate(2025, 1, 1), QTime(8, 0), zone());
    for (int item = 0; item < 2000; ++item) {
        const QString calendar = QStringLiteral("%1/c%2").arg(root).arg(item / 100, 2, 10, QLatin1Char('0'));
        QDir().mkpath(calendar);
        QByteArray body;
        if (item % 10 == 0) {
            // Spreads the series over seven start days and, as item is even here, the hours 9, 11,
            // 13 and 15. Item 30 starts on 3 January 2018 at 15:00 and, not being a multiple of
            // 20, repeats weekly.
            const QDateTime start(QDate(2018, 1, 1).addDays(item % 7), QTime(9 + item % 8, 0), zone());
            body = "DTSTART;TZID=Europe/Berlin:" + start.toString("yyyyMMdd'T'HHmmss").toLatin1()
                   + "\nDURATION:PT30M\nRRULE:FREQ=" + (item % 20 == 0 ? "DAILY" : "WEEKLY") + "\n";
        } else {
            // Steps 37 hours per item and wraps after 730 days, so the hour of day varies and the
            // starts stay within that span. Item 474 gives 17,538 hours, which wraps past 17,520
            // to 18 hours after base.
            const QDateTime start = base.addSecs(qint64(item) * 37 * 3600 % (730 * 86400));
            body = "DTSTART:" + stamp(start) + "\nDTEND:" + stamp(start.addSecs(3600)) + "\n";
        }
        QFile file(QStringLiteral("%1/item%2.ics").arg(calendar).arg(item));
        file.open(QIODevice::WriteOnly);
        // The body is built with bare line feeds and gets its CRLF line ends here, like the lines
        // around it. The file is closed at the end of each pass, when it goes out of scope.
        file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\nBEGIN:VEVENT\r\nUID:item-"
                   + QByteArray::number(item) + "\r\nDTSTAMP:20250101T000000Z\r\nSUMMARY:Item "
                   + QByteArray::number(item) + "\r\nATTENDEE;CN=Someone;PARTSTAT=ACCEPTED:mailto:a@example.org\r\n"
                   + body.replace("\n", "\r\n") + "END:VEVENT\r\nEND:VCALENDAR\r\n");
    }
    return root;
}

// One file of 200,000 events from 2015 to 2026, about 50 a day: every 50th a weekly series in
// Berlin's zone, every 10th floating, every 20th all-day, the rest in UTC.
QString writeLargeRoot(QTemporaryDir& dir)
{
    const QString root = dir.path() + "/large";
    QDir().mkpath(root + "/big");
    QFile file(root + "/big/all.ics");
    file.open(QIODevice::WriteOnly);
    file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\n");
    const QDateTime first(QDate(2015, 1, 1), QTime(7, 0), QTimeZone::utc());
    for (int item = 0; item < 200000; ++item) {
        const QDateTime start = first.addSecs(qint64(item) * 1741);
        const QByteArray local = start.toString("yyyyMMdd'T'HHmmss").toLatin1();
        QByteArray times;
        // The order of the tests decides the kind, as the multiples overlap: item 100 is a series,
        // 40 all-day, 30 floating and 7 in UTC. That makes 4,000 series, 8,000 all-day, 8,000
        // floating and 180,000 UTC events.
        if (item % 50 == 0)
            times = "DTSTART;TZID=Europe/Berlin:" + local + "\r\nDURATION:PT30M\r\nRRULE:FREQ=WEEKLY\r\n";
        else if (item % 20 == 0)
            times = "DTSTART;VALUE=DATE:" + local.left(8) + "\r\n";
        else if (item % 10 == 0)
            times = "DTSTART:" + local + "\r\nDTEND:" + start.addSecs(1800).toString("yyyyMMdd'T'HHmmss").toLatin1()
                    + "\r\n";
        else
            times = "DTSTART:" + stamp(start) + "\r\nDTEND:" + stamp(start.addSecs(3600)) + "\r\n";
        file.write("BEGIN:VEVENT\r\nUID:big-" + QByteArray::number(item) + "\r\nSUMMARY:Event "
                   + QByteArray::number(item) + "\r\n" + times + "END:VEVENT\r\n");
    }
    file.write("END:VCALENDAR\r\n");
    return root;
}

// Writes the large file on the first call and returns the same path afterwards. The static dir
// keeps the folder until the program exits. Callers ask for the path before their timed loop, so
// the writing isn't measured.
QString largeRoot()
{
    static QTemporaryDir dir;
    static const QString root = writeLargeRoot(dir);
    return root;
}

// The static root is there to make writeRoot run once, on the first call; callers append the same
// /calendars that writeRoot used.
QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    static const QString root = writeRoot(dir);
    (void)root;
    return dir;
}

// The source is built and destroyed within each timed pass, so nothing held in the object carries
// over to the next. The operating system may still keep file contents in memory, so disk reads
// need not be part of the figure.
void coldScan(benchmark::State& state)
{
    const QString root = folder().path() + "/calendars";
    std::size_t found = 0;
    for (auto _ : state) {
        VdirCalendarSource source(root);
        found = source.events(at(2025, 6, 10), at(2025, 6, 11), zone()).size();
    }
    state.counters["events"] = double(found);
}

void warmDay(benchmark::State& state)
{
    VdirCalendarSource source(folder().path() + "/calendars");
    source.events(at(2025, 6, 10), at(2025, 6, 11), zone());
    std::size_t found = 0;
    for (auto _ : state)
        found = source.events(at(2025, 6, 10), at(2025, 6, 11), zone()).size();
    state.counters["events"] = double(found);
}

void warmNext24Hours(benchmark::State& state)
{
    VdirCalendarSource source(folder().path() + "/calendars");
    const ReferenceDate now = at(2025, 6, 10, 13);
    source.events(now, now.addingSeconds(86400), zone());
    std::size_t found = 0;
    for (auto _ : state)
        found = source.events(now, now.addingSeconds(86400), zone()).size();
    state.counters["events"] = double(found);
}

// Reading, parsing and indexing the large file: the work a change of it costs, off the main thread.
void largeFileFirstQuery(benchmark::State& state)
{
    const QString root = largeRoot();
    std::size_t found = 0;
    for (auto _ : state) {
        VdirCalendarSource source(root);
        found = source.events(at(2025, 6, 10), at(2025, 6, 11), zone()).size();
    }
    state.counters["events"] = double(found);
    state.counters["MB"] = double(QFileInfo(root + "/big/all.ics").size()) / 1e6;
}

// A day's query over the large file once it is read: every day of a week, as the week strip
// selects them, and the next 24 hours.
void largeFileWarmDay(benchmark::State& state)
{
    VdirCalendarSource source(largeRoot());
    source.events(at(2025, 6, 10), at(2025, 6, 11), zone());
    std::size_t found = 0;
    int day = 0;
    for (auto _ : state) {
        // day runs from 0 to 6, so the ranges begin on Monday 9 June up to Sunday 15 June 2025 and
        // then start over. The events counter shows the day the last pass asked for.
        found = source.events(at(2025, 6, 9 + day), at(2025, 6, 10 + day), zone()).size();
        day = (day + 1) % 7;
    }
    state.counters["events"] = double(found);
}

// Listing and checking the files alone, the floor of every query.
void listFiles(benchmark::State& state)
{
    const QString root = folder().path() + "/calendars";
    std::size_t files = 0;
    for (auto _ : state) {
        // Reset in each pass; otherwise the counter would grow with the number of passes.
        files = 0;
        for (const VdirCollection& collection : vdirCollections(root))
            files += vdirItemFiles(collection.path).size();
    }
    state.counters["files"] = double(files);
}

// What the agenda recomputes on every render for a day of 40 events (2 all-day): the agenda,
// the row flags and colours and every text of the heading, strip, card and rows.
void agendaRenderInputs(benchmark::State& state)
{
    std::vector<CalendarEvent> events;
    for (int index = 0; index < 40; ++index) {
        CalendarEvent event;
        event.itemIdentifier = QStringLiteral("work/item%1.ics").arg(index);
        event.title = QStringLiteral("Event %1").arg(index);
        event.calendar = {QStringLiteral("work"), QStringLiteral("Work"), QStringLiteral("#3366ff")};
        event.isAllDay = index < 2;
        // Timed events start every 15 minutes and last 30, so neighbours overlap: index 2 starts
        // at 07:30 and index 39 at 16:45. With now at 12:00, index 19 (11:45 to 12:15) is under
        // way.
        event.start = event.isAllDay ? at(2025, 6, 10) : at(2025, 6, 10, 7).addingSeconds(index * 900);
        event.end = event.isAllDay ? at(2025, 6, 11) : event.start.addingSeconds(1800);
        events.push_back(event);
    }
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    const ReferenceDate now = at(2025, 6, 10, 12);
    std::size_t characters = 0;
    for (auto _ : state) {
        const CalendarAgenda agenda(events, at(2025, 6, 10), zone(), now);
        // Flags go by position: flags[row] below is used with scheduleEvents[row], so both must
        // come from the same agenda.
        const std::vector<TimelineRowFlags> flags = timelineRowFlags(agenda, now);
        // A plain assignment starts the sum afresh in each pass. Adding up the lengths uses the
        // texts, and DoNotOptimize on the sum keeps the compiler from dropping that work.
        characters = formatted(now, QStringLiteral("EEEE"), locale, zone()).size()
                     + formatted(now, QStringLiteral("MMMMd"), locale, zone()).size();
        for (int day = 0; day < 7; ++day) {
            const ReferenceDate date = at(2025, 6, 9 + day);
            characters += formatted(date, QStringLiteral("EEEEE"), locale, zone()).size()
                          + formatted(date, QStringLiteral("d"), locale, zone()).size()
                          + formatted(date, QStringLiteral("EEEEMMMMdyyyy"), locale, zone()).size();
        }
        if (agenda.featuredEvent)
            characters += featuredLabel(*agenda.featuredEvent, at(2025, 6, 10), now, zone()).size()
                          + eventTime(*agenda.featuredEvent, locale, zone()).size();
        for (std::size_t row = 0; row < agenda.scheduleEvents.size(); ++row) {
            const CalendarEvent& event = agenda.scheduleEvents[row];
            const TimelineRowColors colors = timelineRowColors(flags[row], event, QColor(Qt::green));
            characters += shortTime(event.start, locale, zone()).size()
                          + timelineDetail(event, flags[row].showsProgress()).size() + eventIdentity(event).size()
                          + (colors.dot.isValid() ? 1 : 0);
        }
        benchmark::DoNotOptimize(characters);
    }
    state.counters["characters"] = double(characters);
}

} // namespace

BENCHMARK(agendaRenderInputs)->Unit(benchmark::kMicrosecond);
BENCHMARK(listFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(coldScan)->Unit(benchmark::kMillisecond);
BENCHMARK(warmDay)->Unit(benchmark::kMillisecond);
BENCHMARK(warmNext24Hours)->Unit(benchmark::kMillisecond);
// Fixed at two passes, since each one reads the whole file; the library would otherwise choose the
// count itself.
BENCHMARK(largeFileFirstQuery)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(largeFileWarmDay)->Unit(benchmark::kMillisecond);

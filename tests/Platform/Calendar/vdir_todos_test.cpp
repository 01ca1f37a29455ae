#include "Platform/Calendar/VdirTodos.h"
#include "tests/Platform/Calendar/CalendarFixture.h"
#include "tests/support/FailingWrites.h"

#include <gtest/gtest.h>

#include <iostream>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

using namespace korvel;
using namespace korvel::test;

namespace {

using korvel::test::todo;

// Returns null when the scan has no such item. The pointer leads into scan.items, so the scan has
// to be kept in a variable for as long as the result is used.
const TodoItem* item(const TodoScan& scan, const QString& identifier)
{
    for (const TodoItem& entry : scan.items) {
        if (entry.itemIdentifier == identifier)
            return &entry;
    }
    return nullptr;
}

// Lines end in CR LF, as in the files todoman writes.
QByteArray crlf(QByteArray text)
{
    // The input must have bare line feeds; a text that already had CR LF would end up with two
    // CRs.
    return text.replace("\n", "\r\n");
}

// A to-do as todoman 4.1 writes it, with a category list, another client's property with
// parameters, its alarm and a folded summary.
const QByteArray kTodomanItem = crlf(R"(BEGIN:VCALENDAR
VERSION:2.0
PRODID:io.barrera.todoman
BEGIN:VTODO
CATEGORIES:home,errands
CREATED;VALUE=DATE-TIME:20260301T070829Z
DTSTAMP;VALUE=DATE-TIME:20260301T070829Z
DUE;VALUE=DATE:20260310
LAST-MODIFIED;VALUE=DATE-TIME:20260302T071037Z
LOCATION:Corner shop
PRIORITY:4
SEQUENCE:2
STATUS:NEEDS-ACTION
SUMMARY:Buy a very long thing with a really long name that should be folde
 d by the writer because it is long
UID:70f2b1fdf8b34007b638ee4bf97fb362@vm
X-MOZ-LASTACK;VALUE=DATE-TIME;X-TZ=Europe/Berlin:20260309T081500Z
BEGIN:VALARM
ACTION:DISPLAY
DESCRIPTION:Shop closes at six
TRIGGER;RELATED=END:-PT1H
END:VALARM
END:VTODO
END:VCALENDAR
)");
// The summary after unfolding: the line break and the one space that follows it are dropped, which
// joins "folde" and "d by" into "folded by".
const QString kTodomanSummary =
    QStringLiteral("Buy a very long thing with a really long name that should be folded by the writer because it is long");

// What todoman lists from `root`; it reports an item it cannot read on its error output and
// leaves it out.
struct TodomanListing {
    QJsonArray items;
    std::string errors;
};

// None, with the reason, when todoman cannot be asked.
std::optional<TodomanListing> todomanListing(const TemporaryHome& home, const QString& root, std::string* reason)
{
    const QString todoman = QStandardPaths::findExecutable(QStringLiteral("todoman"));
    if (todoman.isEmpty()) {
        *reason = "todoman is not installed (scripts/packages-test.txt installs it)";
        return std::nullopt;
    }
    writeFile(home.configHome() + QStringLiteral("/todoman/config.py"),
              "path = \"" + root.toUtf8() + "/*\"\ndate_format = \"%Y-%m-%d\"\ntime_format = \"%H:%M\"\n");
    QProcess process;
    process.start(todoman, {QStringLiteral("--porcelain"), QStringLiteral("list"), QStringLiteral("--status"),
                            QStringLiteral("ANY")});
    // The wait also returns false when the program could not be started, so that case ends here
    // too.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        *reason = "todoman failed: " + process.readAllStandardError().toStdString();
        return std::nullopt;
    }
    // Output that is not a JSON array gives an empty list, which the callers' check for one item
    // then catches.
    return TodomanListing{QJsonDocument::fromJson(process.readAllStandardOutput()).array(),
                          process.readAllStandardError().toStdString()};
}

class VdirTodosTest : public ::testing::Test {
protected:
    // This only works out the path. The tests create the folder when they write their lists into
    // it.
    VdirTodosTest() { root = home.path() + QStringLiteral("/reminders"); }
    TemporaryHome home;
    QString root;
};

} // namespace

TEST_F(VdirTodosTest, ReadsListsTitlesCompletionDueDatesAndAlarms)
{
    writeCalendar(root, QStringLiteral("errands"), QStringLiteral("Errands"));
    writeCalendar(root, QStringLiteral("work"));
    // One alarm has a fixed time and the other counts from the end, which for a to-do is its due
    // date.
    writeItem(root, QStringLiteral("errands"), QStringLiteral("a.ics"),
              todo("a", "SUMMARY:Buy milk\nDUE:20260310T093000\n"
                        "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER;VALUE=DATE-TIME:20260310T080000Z\nEND:VALARM\n"
                        "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER;RELATED=END:-PT15M\nEND:VALARM\n"));
    writeItem(root, QStringLiteral("errands"), QStringLiteral("b.ics"),
              todo("b", "DUE;VALUE=DATE:20260311\nDTSTART:20260310T120000Z\n"
                        "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT1H\nEND:VALARM\n"));
    writeItem(root, QStringLiteral("errands"), QStringLiteral("c.ics"),
              todo("c", "SUMMARY:\nBEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT5M\nEND:VALARM\n"));
    writeItem(root, QStringLiteral("work"), QStringLiteral("done.ics"),
              todo("done", "SUMMARY:Done\nCOMPLETED:20260301T100000Z\n"));
    writeItem(root, QStringLiteral("work"), QStringLiteral("cancelled.ics"),
              todo("cancelled", "SUMMARY:Dropped\nSTATUS:CANCELLED\n"));
    writeItem(root, QStringLiteral("work"), QStringLiteral("open.ics"),
              todo("open", "SUMMARY:Open\nSTATUS:IN-PROCESS\n"));
    writeItem(root, QStringLiteral("work"), QStringLiteral("event.ics"),
              event("event", "Not a reminder", "DTSTART:20260310T100000Z\n"));
    // Neither this nor the next file may spoil the scan: one has the right ending but no calendar
    // in it, the other is left out by its name.
    writeFile(root + QStringLiteral("/work/broken.ics"), "garbage");
    writeFile(root + QStringLiteral("/work/x.ics.tmp"), "garbage");

    const TodoScan scan = scanTodos(root, berlin());
    // The second list has no display name and takes its folder's name as its title.
    EXPECT_EQ(scan.lists, (std::vector<TodoList>{{"errands", "Errands", true}, {"work", "work", true}}));
    // Three items from errands and three from work. The event, the broken file and the .tmp file
    // do not count.
    ASSERT_EQ(scan.items.size(), 6u);

    const TodoItem* milk = item(scan, QStringLiteral("errands/a.ics"));
    ASSERT_TRUE(milk);
    EXPECT_EQ(milk->title, QStringLiteral("Buy milk"));
    EXPECT_EQ(milk->listIdentifier, QStringLiteral("errands"));
    EXPECT_EQ(milk->dueDate, berlinTime(2026, 3, 10, 9, 30));
    EXPECT_TRUE(milk->dueHasTime);
    // An alarm holds either a date or an offset in seconds. 08:00Z is 09:00 in Berlin, and 15
    // minutes before the due date is -900.
    EXPECT_EQ(milk->alarms, (std::vector<TodoAlarm>{{berlinTime(2026, 3, 10, 9), 0}, {std::nullopt, -900}}));

    const TodoItem* dated = item(scan, QStringLiteral("errands/b.ics"));
    ASSERT_TRUE(dated);
    // A missing SUMMARY gives no title, while the empty one in c.ics below gives an empty title.
    // The two must stay distinct.
    EXPECT_FALSE(dated->title); // no SUMMARY at all
    EXPECT_EQ(dated->dueDate, berlinTime(2026, 3, 11));
    EXPECT_FALSE(dated->dueHasTime);
    // Relative to DTSTART: an absolute date.
    EXPECT_EQ(dated->alarms, (std::vector<TodoAlarm>{{berlinTime(2026, 3, 10, 12), 0}}));

    const TodoItem* untitled = item(scan, QStringLiteral("errands/c.ics"));
    ASSERT_TRUE(untitled);
    EXPECT_EQ(untitled->title, QString()); // an empty SUMMARY
    // No DTSTART: an offset from the due date.
    EXPECT_EQ(untitled->alarms, (std::vector<TodoAlarm>{{std::nullopt, -300}}));

    // This item has a COMPLETED date and no STATUS, which is enough. A cancelled one counts as
    // completed too, while IN-PROCESS is still open.
    EXPECT_TRUE(item(scan, QStringLiteral("work/done.ics"))->isCompleted);
    EXPECT_TRUE(item(scan, QStringLiteral("work/cancelled.ics"))->isCompleted);
    EXPECT_FALSE(item(scan, QStringLiteral("work/open.ics"))->isCompleted);
}

TEST_F(VdirTodosTest, CreatesAndCompletesItemsKeepingWhatItDoesNotKnow)
{
    writeCalendar(root, QStringLiteral("errands"));
    // The 45 seconds are there to be dropped: the file must say 09:30:00, as a local time with no
    // zone.
    const QDateTime due(QDate(2026, 3, 10), QTime(9, 30, 45), berlin());
    const TodoWriteResult made = createTodo(root, QStringLiteral("errands"), QStringLiteral("Call Ada"), due,
                                            berlinTime(2026, 3, 10, 9), berlinTime(2026, 3, 9, 12));
    ASSERT_EQ(made.status, TodoWriteResult::Status::saved) << made.error.toStdString();
    ASSERT_TRUE(made.itemIdentifier.startsWith(QStringLiteral("errands/")));
    ASSERT_TRUE(made.itemIdentifier.endsWith(QStringLiteral(".ics")));
    const QString path = root + u'/' + made.itemIdentifier;
    const QByteArray text = readFile(path);
    EXPECT_TRUE(text.contains("DUE:20260310T093000\r\n")) << text.toStdString();
    // Unlike the due date, the alarm is written in UTC, so 09:00 in Berlin becomes 08:00Z.
    EXPECT_TRUE(text.contains("TRIGGER;VALUE=DATE-TIME:20260310T080000Z")) << text.toStdString();
    EXPECT_TRUE(text.contains("ACTION:DISPLAY"));
    EXPECT_TRUE(text.contains("PRODID:"));
    EXPECT_EQ(QDir(root + QStringLiteral("/errands")).entryList(QDir::Files).size(), 1);

    // Unknown properties and components survive completing and un-completing.
    QByteArray extended = text;
    // Placed just before the end of the to-do, the extra lines come after its alarm, a position
    // the writer has to cope with too.
    extended.replace("END:VTODO", "X-KORVEL-TEST:kept\r\nCATEGORIES:home\r\nEND:VTODO");
    writeFile(path, extended);
    ASSERT_EQ(setTodoCompleted(root, made.itemIdentifier, true, berlinTime(2026, 3, 10, 10)).status,
              TodoWriteResult::Status::saved);
    QByteArray completed = readFile(path);
    EXPECT_TRUE(completed.contains("STATUS:COMPLETED"));
    // The time passed in, 10:00 in Berlin, written in UTC.
    EXPECT_TRUE(completed.contains("COMPLETED:20260310T090000Z"));
    EXPECT_TRUE(completed.contains("PERCENT-COMPLETE:100"));
    EXPECT_TRUE(completed.contains("X-KORVEL-TEST:kept"));
    EXPECT_TRUE(completed.contains("CATEGORIES:home"));
    EXPECT_TRUE(completed.contains("BEGIN:VALARM"));
    EXPECT_TRUE(scanTodos(root, berlin()).items.at(0).isCompleted);

    ASSERT_EQ(setTodoCompleted(root, made.itemIdentifier, false, berlinTime(2026, 3, 10, 11)).status,
              TodoWriteResult::Status::saved);
    const QByteArray reopened = readFile(path);
    // The line break in front ties the search to the start of a line, so only a property of that
    // name can match.
    EXPECT_FALSE(reopened.contains("\r\nCOMPLETED:"));
    EXPECT_TRUE(reopened.contains("X-KORVEL-TEST:kept"));
    EXPECT_FALSE(scanTodos(root, berlin()).items.at(0).isCompleted);
}

using VdirTodosOnAFailingDisk = FailingWritesTest<>;

TEST_P(VdirTodosOnAFailingDisk, AFailedWriteIsReportedAndTheListStaysAsItWas)
{
    // Everything is written to the disk that can be made to fail, and the first create below must
    // succeed while it still works.
    const QString root = disk->path();
    writeCalendar(root, QStringLiteral("errands"));
    const TodoWriteResult made = createTodo(root, QStringLiteral("errands"), QStringLiteral("Call Ada"), std::nullopt,
                                            std::nullopt, berlinTime(2026, 3, 9, 12));
    ASSERT_EQ(made.status, TodoWriteResult::Status::saved) << made.error.toStdString();
    const QString path = root + u'/' + made.itemIdentifier;
    const QByteArray text = readFile(path);
    // Hidden and system entries are listed too, so a temporary file left behind by a failed write
    // would show up later.
    const QStringList listed = QDir(root + QStringLiteral("/errands")).entryList(QDir::Files | QDir::Hidden | QDir::System);

    // Both calls are made between begin and end, and their results are kept. The checks wait until
    // the disk works again, so that reading the files back is not affected.
    disk->begin();
    const TodoWriteResult results[] = {
        setTodoCompleted(root, made.itemIdentifier, true, berlinTime(2026, 3, 10, 10)),
        createTodo(root, QStringLiteral("errands"), QStringLiteral("Buy milk"), std::nullopt, std::nullopt,
                   berlinTime(2026, 3, 10, 10)),
    };
    disk->end();
    for (const TodoWriteResult& result : results) {
        EXPECT_EQ(result.status, TodoWriteResult::Status::failed);
        EXPECT_TRUE(result.error.startsWith(QStringLiteral("Couldn't save "))) << result.error.toStdString();
    }
    // The old text must survive whole: a write that emptied or cut the file before failing would
    // show here.
    EXPECT_EQ(readFile(path), text);
    EXPECT_EQ(QDir(root + QStringLiteral("/errands")).entryList(QDir::Files | QDir::Hidden | QDir::System), listed);
    EXPECT_FALSE(scanTodos(root, berlin()).items.at(0).isCompleted);
}

// Repeats the test for each fault in kWriteFaults.
INSTANTIATE_TEST_SUITE_P(, VdirTodosOnAFailingDisk, ::testing::ValuesIn(kWriteFaults), writeFaultName);

TEST_F(VdirTodosTest, IdentifiersNeverBecomePaths)
{
    writeCalendar(root, QStringLiteral("errands"));
    writeItem(root, QStringLiteral("errands"), QStringLiteral("a.ics"), todo("a", "SUMMARY:A\n"));
    // This file really exists beside the root. Both "../outside/b.ics" and
    // "errands/../../outside/b.ics" would reach it if they were simply joined to the root, so
    // notFound cannot come from a missing file.
    writeItem(home.path(), QStringLiteral("outside"), QStringLiteral("b.ics"), todo("b", "SUMMARY:B\n"));
    for (const char* identifier : {"../outside/b.ics", "errands/../../outside/b.ics", "errands/missing.ics",
                                   "/errands/a.ics", "errands", ""}) {
        // The other identifiers fail for their form or because nothing is there: a leading slash,
        // a list without an item, an empty text and a name no file has.
        EXPECT_EQ(setTodoCompleted(root, QString::fromLatin1(identifier), true, ReferenceDate{}).status,
                  TodoWriteResult::Status::notFound)
            << identifier;
    }
    EXPECT_FALSE(readFile(home.path() + QStringLiteral("/outside/b.ics")).contains("COMPLETED"));
    // The list identifier passed to createTodo is held to the same rule, although that folder
    // exists too.
    EXPECT_EQ(createTodo(root, QStringLiteral("../outside"), QStringLiteral("x"), std::nullopt, std::nullopt,
                         ReferenceDate{})
                  .status,
              TodoWriteResult::Status::notFound);
}

TEST_F(VdirTodosTest, CompletingChangesOnlyTheLinesOfTheChangeAndTodomanStillReadsTheItem)
{
    writeCalendar(root, QStringLiteral("home"));
    const QString path = root + QStringLiteral("/home/item.ics");
    writeFile(path, kTodomanItem);

    ASSERT_EQ(setTodoCompleted(root, QStringLiteral("home/item.ics"), true, berlinTime(2026, 3, 10, 10)).status,
              TodoWriteResult::Status::saved);
    // Built from the original by naming just the lines that may differ. Properties already there
    // are replaced where they stand, losing their old parameters, and SEQUENCE goes up by one.
    // COMPLETED and PERCENT-COMPLETE are new and go in before the alarm, since after BEGIN:VALARM
    // they would belong to it.
    QByteArray expected = kTodomanItem;
    expected.replace("DTSTAMP;VALUE=DATE-TIME:20260301T070829Z", "DTSTAMP:20260310T090000Z")
        .replace("LAST-MODIFIED;VALUE=DATE-TIME:20260302T071037Z", "LAST-MODIFIED:20260310T090000Z")
        .replace("SEQUENCE:2", "SEQUENCE:3")
        .replace("STATUS:NEEDS-ACTION", "STATUS:COMPLETED")
        .replace("BEGIN:VALARM", "COMPLETED:20260310T090000Z\r\nPERCENT-COMPLETE:100\r\nBEGIN:VALARM");
    // Compared as bytes, so the folding of the summary, the order of the lines and the CR LF ends
    // must match as well.
    EXPECT_EQ(readFile(path).toStdString(), expected.toStdString());
    EXPECT_TRUE(scanTodos(root, berlin()).items.at(0).isCompleted);

    std::string reason;
    if (const std::optional<TodomanListing> listing = todomanListing(home, root, &reason)) {
        ASSERT_EQ(listing->items.size(), 1) << listing->errors;
        EXPECT_EQ(listing->items[0][QStringLiteral("summary")].toString(), kTodomanSummary);
        EXPECT_TRUE(listing->items[0][QStringLiteral("completed")].toBool());
        EXPECT_EQ(listing->items[0][QStringLiteral("percent")].toInt(), 100);
    } else {
        // Says in the output that this part did not run; the comparison of the text above has been
        // made either way.
        std::cout << "Not checked with todoman: " << reason << std::endl;
    }

    ASSERT_EQ(setTodoCompleted(root, QStringLiteral("home/item.ics"), false, berlinTime(2026, 3, 10, 11)).status,
              TodoWriteResult::Status::saved);
    // Starts again from the original, because reopening should undo the completion. What stays
    // different is the two times, now 10:00Z, a PERCENT-COMPLETE of 0 rather than none, and a
    // SEQUENCE of 4, since both changes raised it: 2, 3, 4.
    expected = kTodomanItem;
    expected.replace("DTSTAMP;VALUE=DATE-TIME:20260301T070829Z", "DTSTAMP:20260310T100000Z")
        .replace("LAST-MODIFIED;VALUE=DATE-TIME:20260302T071037Z", "LAST-MODIFIED:20260310T100000Z")
        .replace("SEQUENCE:2", "SEQUENCE:4")
        .replace("BEGIN:VALARM", "PERCENT-COMPLETE:0\r\nBEGIN:VALARM");
    EXPECT_EQ(readFile(path).toStdString(), expected.toStdString());
    EXPECT_FALSE(scanTodos(root, berlin()).items.at(0).isCompleted);
    if (const std::optional<TodomanListing> listing = todomanListing(home, root, &reason)) {
        ASSERT_EQ(listing->items.size(), 1) << listing->errors;
        EXPECT_FALSE(listing->items[0][QStringLiteral("completed")].toBool());
    }
}

TEST_F(VdirTodosTest, CompletingKeepsOtherComponentsSubComponentsAndTheFilesLineEnds)
{
    // Each file is completed at 10:00 in Berlin; everything not named in the result stays.
    struct Case {
        const char* name;
        QByteArray before;
        QByteArray after;
    };
    // The first case has nothing to replace, so six properties go in before the alarm, with
    // SEQUENCE starting at 1; the time zone's LAST-MODIFIED stays and no line end is added to the
    // last line. In the second, the lower-case status is replaced where it stands and the repeated
    // one after the alarm is dropped. The folded DTSTAMP goes as one property, although its quoted
    // parameter holds a semicolon and a colon, and PERCENT-COMPLETE keeps its place after the
    // alarm.
    const Case cases[] = {
        {"line feeds, a time zone with its own LAST-MODIFIED, and nothing to replace",
         "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VTIMEZONE\nTZID:Europe/Berlin\nLAST-MODIFIED:20200101T000000Z\n"
         "BEGIN:STANDARD\nDTSTART:19701025T030000\nTZOFFSETFROM:+0200\nTZOFFSETTO:+0100\nEND:STANDARD\n"
         "END:VTIMEZONE\nBEGIN:VTODO\nUID:a\nSUMMARY:\nBEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT5M\nEND:VALARM\n"
         "END:VTODO\nEND:VCALENDAR",
         "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VTIMEZONE\nTZID:Europe/Berlin\nLAST-MODIFIED:20200101T000000Z\n"
         "BEGIN:STANDARD\nDTSTART:19701025T030000\nTZOFFSETFROM:+0200\nTZOFFSETTO:+0100\nEND:STANDARD\n"
         "END:VTIMEZONE\nBEGIN:VTODO\nUID:a\nSUMMARY:\nSTATUS:COMPLETED\nCOMPLETED:20260310T090000Z\n"
         "PERCENT-COMPLETE:100\nLAST-MODIFIED:20260310T090000Z\nDTSTAMP:20260310T090000Z\nSEQUENCE:1\n"
         "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT5M\nEND:VALARM\nEND:VTODO\nEND:VCALENDAR"},
        {"repeated, lower-case and folded lines, and properties after the alarm",
         crlf("BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VTODO\nUID:b\nstatus:in-process\nDTSTAMP;X-NOTE=\"a;b:c\n"
              " \":20260101T000000Z\nSUMMARY:B\nBEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT5M\nEND:VALARM\n"
              "STATUS:NEEDS-ACTION\nPERCENT-COMPLETE:40\nX-AFTER;A=1:kept\nEND:VTODO\nEND:VCALENDAR\n"),
         crlf("BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VTODO\nUID:b\nSTATUS:COMPLETED\nDTSTAMP:20260310T090000Z\n"
              "SUMMARY:B\nCOMPLETED:20260310T090000Z\nLAST-MODIFIED:20260310T090000Z\nSEQUENCE:1\n"
              "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT5M\nEND:VALARM\nPERCENT-COMPLETE:100\n"
              "X-AFTER;A=1:kept\nEND:VTODO\nEND:VCALENDAR\n")},
    };
    writeCalendar(root, QStringLiteral("home"));
    const QString path = root + QStringLiteral("/home/item.ics");
    for (const Case& entry : cases) {
        // Both cases use the same path, so each round starts by overwriting the result of the one
        // before.
        writeFile(path, entry.before);
        EXPECT_EQ(setTodoCompleted(root, QStringLiteral("home/item.ics"), true, berlinTime(2026, 3, 10, 10)).status,
                  TodoWriteResult::Status::saved)
            << entry.name;
        EXPECT_EQ(readFile(path).toStdString(), entry.after.toStdString()) << entry.name;
    }
}

#include "Platform/Calendar/VdirTodos.h"
#include "tests/Platform/Calendar/CalendarFixture.h"
#include "tests/support/FailingWrites.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace korvel;
using namespace korvel::test;

namespace {

QByteArray todo(const QByteArray& uid, const QByteArray& lines)
{
    return "BEGIN:VTODO\nUID:" + uid + "\nDTSTAMP:20260101T000000Z\n" + lines + "END:VTODO\n";
}

const TodoItem* item(const TodoScan& scan, const QString& identifier)
{
    for (const TodoItem& entry : scan.items) {
        if (entry.itemIdentifier == identifier)
            return &entry;
    }
    return nullptr;
}

class VdirTodosTest : public ::testing::Test {
protected:
    VdirTodosTest() { root = home.path() + QStringLiteral("/reminders"); }
    TemporaryHome home;
    QString root;
};

} // namespace

TEST_F(VdirTodosTest, ReadsListsTitlesCompletionDueDatesAndAlarms)
{
    writeCalendar(root, QStringLiteral("errands"), QStringLiteral("Errands"));
    writeCalendar(root, QStringLiteral("work"));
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
    writeFile(root + QStringLiteral("/work/broken.ics"), "garbage");
    writeFile(root + QStringLiteral("/work/x.ics.tmp"), "garbage");

    const TodoScan scan = scanTodos(root, berlin());
    EXPECT_EQ(scan.lists, (std::vector<TodoList>{{"errands", "Errands", true}, {"work", "work", true}}));
    ASSERT_EQ(scan.items.size(), 6u);

    const TodoItem* milk = item(scan, QStringLiteral("errands/a.ics"));
    ASSERT_TRUE(milk);
    EXPECT_EQ(milk->title, QStringLiteral("Buy milk"));
    EXPECT_EQ(milk->listIdentifier, QStringLiteral("errands"));
    EXPECT_EQ(milk->dueDate, berlinTime(2026, 3, 10, 9, 30));
    EXPECT_TRUE(milk->dueHasTime);
    EXPECT_EQ(milk->alarms, (std::vector<TodoAlarm>{{berlinTime(2026, 3, 10, 9), 0}, {std::nullopt, -900}}));

    const TodoItem* dated = item(scan, QStringLiteral("errands/b.ics"));
    ASSERT_TRUE(dated);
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

    EXPECT_TRUE(item(scan, QStringLiteral("work/done.ics"))->isCompleted);
    EXPECT_TRUE(item(scan, QStringLiteral("work/cancelled.ics"))->isCompleted);
    EXPECT_FALSE(item(scan, QStringLiteral("work/open.ics"))->isCompleted);
}

TEST_F(VdirTodosTest, CreatesAndCompletesItemsKeepingWhatItDoesNotKnow)
{
    writeCalendar(root, QStringLiteral("errands"));
    const QDateTime due(QDate(2026, 3, 10), QTime(9, 30, 45), berlin());
    const TodoWriteResult made = createTodo(root, QStringLiteral("errands"), QStringLiteral("Call Ada"), due,
                                            berlinTime(2026, 3, 10, 9), berlinTime(2026, 3, 9, 12));
    ASSERT_EQ(made.status, TodoWriteResult::Status::saved) << made.error.toStdString();
    ASSERT_TRUE(made.itemIdentifier.startsWith(QStringLiteral("errands/")));
    ASSERT_TRUE(made.itemIdentifier.endsWith(QStringLiteral(".ics")));
    const QString path = root + u'/' + made.itemIdentifier;
    const QByteArray text = readFile(path);
    EXPECT_TRUE(text.contains("DUE:20260310T093000\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("TRIGGER;VALUE=DATE-TIME:20260310T080000Z")) << text.toStdString();
    EXPECT_TRUE(text.contains("ACTION:DISPLAY"));
    EXPECT_TRUE(text.contains("PRODID:"));
    EXPECT_EQ(QDir(root + QStringLiteral("/errands")).entryList(QDir::Files).size(), 1);

    // Unknown properties and components survive completing and un-completing.
    QByteArray extended = text;
    extended.replace("END:VTODO", "X-KORVEL-TEST:kept\r\nCATEGORIES:home\r\nEND:VTODO");
    writeFile(path, extended);
    ASSERT_EQ(setTodoCompleted(root, made.itemIdentifier, true, berlinTime(2026, 3, 10, 10)).status,
              TodoWriteResult::Status::saved);
    QByteArray completed = readFile(path);
    EXPECT_TRUE(completed.contains("STATUS:COMPLETED"));
    EXPECT_TRUE(completed.contains("COMPLETED:20260310T090000Z"));
    EXPECT_TRUE(completed.contains("PERCENT-COMPLETE:100"));
    EXPECT_TRUE(completed.contains("X-KORVEL-TEST:kept"));
    EXPECT_TRUE(completed.contains("CATEGORIES:home"));
    EXPECT_TRUE(completed.contains("BEGIN:VALARM"));
    EXPECT_TRUE(scanTodos(root, berlin()).items.at(0).isCompleted);

    ASSERT_EQ(setTodoCompleted(root, made.itemIdentifier, false, berlinTime(2026, 3, 10, 11)).status,
              TodoWriteResult::Status::saved);
    const QByteArray reopened = readFile(path);
    EXPECT_FALSE(reopened.contains("\r\nCOMPLETED:"));
    EXPECT_TRUE(reopened.contains("X-KORVEL-TEST:kept"));
    EXPECT_FALSE(scanTodos(root, berlin()).items.at(0).isCompleted);
}

using VdirTodosOnAFailingDisk = FailingWritesTest<>;

TEST_P(VdirTodosOnAFailingDisk, AFailedWriteIsReportedAndTheListStaysAsItWas)
{
    const QString root = disk->path();
    writeCalendar(root, QStringLiteral("errands"));
    const TodoWriteResult made = createTodo(root, QStringLiteral("errands"), QStringLiteral("Call Ada"), std::nullopt,
                                            std::nullopt, berlinTime(2026, 3, 9, 12));
    ASSERT_EQ(made.status, TodoWriteResult::Status::saved) << made.error.toStdString();
    const QString path = root + u'/' + made.itemIdentifier;
    const QByteArray text = readFile(path);
    const QStringList listed = QDir(root + QStringLiteral("/errands")).entryList(QDir::Files | QDir::Hidden | QDir::System);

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
    EXPECT_EQ(readFile(path), text);
    EXPECT_EQ(QDir(root + QStringLiteral("/errands")).entryList(QDir::Files | QDir::Hidden | QDir::System), listed);
    EXPECT_FALSE(scanTodos(root, berlin()).items.at(0).isCompleted);
}

INSTANTIATE_TEST_SUITE_P(, VdirTodosOnAFailingDisk, ::testing::ValuesIn(kWriteFaults), writeFaultName);

TEST_F(VdirTodosTest, IdentifiersNeverBecomePaths)
{
    writeCalendar(root, QStringLiteral("errands"));
    writeItem(root, QStringLiteral("errands"), QStringLiteral("a.ics"), todo("a", "SUMMARY:A\n"));
    writeItem(home.path(), QStringLiteral("outside"), QStringLiteral("b.ics"), todo("b", "SUMMARY:B\n"));
    for (const char* identifier : {"../outside/b.ics", "errands/../../outside/b.ics", "errands/missing.ics",
                                   "/errands/a.ics", "errands", ""}) {
        EXPECT_EQ(setTodoCompleted(root, QString::fromLatin1(identifier), true, ReferenceDate{}).status,
                  TodoWriteResult::Status::notFound)
            << identifier;
    }
    EXPECT_FALSE(readFile(home.path() + QStringLiteral("/outside/b.ics")).contains("COMPLETED"));
    EXPECT_EQ(createTodo(root, QStringLiteral("../outside"), QStringLiteral("x"), std::nullopt, std::nullopt,
                         ReferenceDate{})
                  .status,
              TodoWriteResult::Status::notFound);
}

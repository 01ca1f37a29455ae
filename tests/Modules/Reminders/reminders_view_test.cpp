/*
 * Checks the reminders screen at three depths: the plain rules for texts, screens and the
 * composer, then the view model on a real store, and last the QML panel in a window. The fixture's
 * view model listens to a store that reads a temporary folder, so a changed file passes through
 * the store's reload into the row model and from there into the panel. Input takes the opposite
 * way, from a button or key through the view model to the store and its files. The fixture leaves
 * the folder setting empty, so a test must either set it and refresh, or connect through the
 * chooser. Reloads, writes and fades end later, so tests pump events before they check such
 * results.
 */
#include "Modules/Reminders/RemindersViewModel.h"
#include "tests/Platform/Calendar/CalendarFixture.h"
#include "tests/support/VdirRemindersParts.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractItemModelTester>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest/QTest>

using namespace korvel;
using namespace korvel::test;
using namespace korvel::reminders_view;

namespace {

using State = RemindersConnectionState;
// A fixed locale keeps the expected texts independent of the machine's language settings.
const QLocale us(QLocale::English, QLocale::UnitedStates);

// The identifier doubles as the title. No due date is set, because the rules under test take the
// date as a separate argument and read only the time flag from the reminder.
Reminder reminder(const QString& id, bool hasTime = false)
{
    Reminder made;
    made.calendarItemIdentifier = id;
    made.title = id;
    made.dueHasTime = hasTime;
    return made;
}

TEST(RemindersViewRules, DueTextsShowTheTimeOnlyWhenTheDueDateHasOne)
{
    const ReferenceDate date = berlinTime(2026, 3, 5, 15, 30);
    const struct {
        bool hasTime;
        const char* row;
        const char* detail;
    } cases[] = {
        {true, "Mar 5, 3:30 PM", "Mar 5, 2026, 3:30 PM"},
        {false, "Mar 5", "Mar 5, 2026"},
    };
    for (const auto& c : cases) {
        const Reminder item = reminder(QStringLiteral("r"), c.hasTime);
        // Locale data may put a narrow no-break space (U+202F) before "PM"; it is turned into a
        // plain space so that the expected text matches either way.
        EXPECT_EQ(dueLabel(item, date, us, berlin()).replace(QChar(0x202F), u' '), QString::fromUtf8(c.row));
        EXPECT_EQ(detailDate(item, date, us, berlin()).replace(QChar(0x202F), u' '), QString::fromUtf8(c.detail));
    }
}

TEST(RemindersViewRules, DateOnlyRemindersAreOverdueOnlyAfterTheirDay)
{
    // At 10:00 a date-only reminder for the same day, whose date is midnight, already lies ten
    // hours back. It must not count as overdue until the day is over, while a timed one counts a
    // minute after its time.
    const ReferenceDate now = berlinTime(2026, 3, 5, 10, 0);
    const struct {
        bool hasTime;
        ReferenceDate due;
        bool overdue;
    } cases[] = {
        {false, berlinTime(2026, 3, 4), true},  // yesterday
        {false, berlinTime(2026, 3, 5), false}, // today
        {true, now.addingSeconds(-60), true},   // a minute ago
        {true, now.addingSeconds(60), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isOverdue(reminder(QStringLiteral("r"), c.hasTime), c.due, now, berlin()), c.overdue);
}

TEST(RemindersViewRules, PromptFollowsTheConnectionState)
{
    // Only the connecting state spins and blocks the button, and only the denied state leads to
    // the settings. The connected state has no row, since no prompt is shown then.
    const struct {
        State state;
        const char* title;
        bool spinner;
        bool enabled;
        bool settings;
        bool allowText;
    } cases[] = {
        {State::disconnected, "Connect Reminders", false, true, false, false},
        {State::connecting, "Connecting…", true, false, false, false},
        {State::denied, "Open Settings", false, true, true, true},
    };
    for (const auto& c : cases) {
        const ConnectionPrompt prompt = connectionPrompt(c.state);
        EXPECT_EQ(prompt.buttonTitle, QString::fromUtf8(c.title));
        EXPECT_EQ(prompt.showsSpinner, c.spinner);
        EXPECT_EQ(prompt.enabled, c.enabled);
        EXPECT_EQ(prompt.opensSettings, c.settings);
        // Compares just the beginning of the explanation, so its remaining words can change
        // without breaking this test.
        EXPECT_EQ(prompt.explanation.startsWith(QStringLiteral("Allow Reminders access in system settings")),
                  c.allowText);
    }
}

TEST(RemindersViewRules, TextsAddRuleAndScreenChoice)
{
    Reminder untitled = reminder(QStringLiteral("u"));
    untitled.hasTitle = false;
    untitled.title.clear();
    Reminder empty = reminder(QStringLiteral("e"));
    empty.title.clear();
    EXPECT_EQ(displayTitle(untitled), QStringLiteral("Untitled reminder"));
    EXPECT_EQ(displayTitle(empty), QString());
    EXPECT_EQ(completeLabel(untitled), QStringLiteral("Complete reminder"));
    EXPECT_EQ(openLabel(untitled), QStringLiteral("Open reminder: Untitled reminder"));
    EXPECT_EQ(countText(0), QStringLiteral("0 to do"));
    EXPECT_EQ(emptyStateText(false), QStringLiteral("Create a list in Reminders to get started."));
    EXPECT_EQ(emptyStateText(true), QStringLiteral("Nothing left to do in this list."));

    // Adding needs both a title with something other than blanks in it and a list. Blanks around a
    // real title do not matter.
    const struct {
        const char* title;
        const char* list;
        bool allowed;
    } adds[] = {{" \n\t", "l", false}, {"  Call Ada ", "l", true}, {"Call Ada", "", false}};
    for (const auto& c : adds)
        EXPECT_EQ(canAdd(QString::fromUtf8(c.title), QString::fromUtf8(c.list)), c.allowed) << c.title;

    const std::vector<Reminder> all = {reminder(QStringLiteral("a")), reminder(QStringLiteral("b"))};
    // The connection comes first: a selected reminder is ignored unless the store is connected. An
    // identifier that is not in the list leads back to the list, and a found one gives its
    // position, 1 for "b".
    const struct {
        State state;
        std::optional<QString> selected;
        Screen screen;
        std::optional<std::size_t> index;
    } screens[] = {
        {State::denied, QStringLiteral("b"), Screen::prompt, std::nullopt},
        {State::connecting, std::nullopt, Screen::prompt, std::nullopt},
        {State::connected, QStringLiteral("b"), Screen::detail, 1},
        {State::connected, QStringLiteral("gone"), Screen::list, std::nullopt},
        {State::connected, std::nullopt, Screen::list, std::nullopt},
    };
    for (const auto& c : screens) {
        const ScreenChoice choice = chooseScreen(c.state, all, c.selected);
        EXPECT_EQ(choice.screen, c.screen);
        EXPECT_EQ(choice.selected, c.index);
    }
    // A selection is stale when its identifier is absent from the list. No selection is never
    // stale, not even with an empty list.
    EXPECT_TRUE(selectionIsStale({"a"}, QStringLiteral("b")));
    EXPECT_FALSE(selectionIsStale({"a", "b"}, QStringLiteral("b")));
    EXPECT_FALSE(selectionIsStale({}, std::nullopt));
}

TEST(RemindersViewRules, ComposerKeepsItsFieldsAndTakesTheDefaultListAtEachOpening)
{
    Composer composer;
    composer.dueDate = berlinTime(2026, 3, 5, 9);
    // Opening takes the list that is passed in, which stands for the current default list.
    composer.toggle(QStringLiteral("errands"));
    EXPECT_TRUE(composer.isComposing);
    composer.title = QStringLiteral("Call Ada");
    composer.hasDueDate = true;
    composer.listID = QStringLiteral("work");
    composer.toggle(QStringLiteral("errands")); // closed by the button
    EXPECT_FALSE(composer.isComposing);
    // Closing leaves the list the user picked, although toggle() was given another one; only the
    // next opening replaces it.
    EXPECT_EQ(composer.listID, QStringLiteral("work"));
    composer.toggle(QStringLiteral("errands"));
    // Reopening keeps the title and the due date from before; the list alone is set anew.
    EXPECT_EQ(composer.title, QStringLiteral("Call Ada"));
    EXPECT_TRUE(composer.hasDueDate);
    EXPECT_EQ(composer.listID, QStringLiteral("errands"));
    EXPECT_EQ(composer.chosenDate(), berlinTime(2026, 3, 5, 9));

    composer.added(std::nullopt); // a failed add keeps everything
    EXPECT_TRUE(composer.isComposing);
    EXPECT_EQ(composer.title, QStringLiteral("Call Ada"));
    EXPECT_TRUE(composer.hasDueDate);

    // An identifier means that the add succeeded: the composer closes and clears the title and the
    // due-date switch.
    composer.added(QStringLiteral("new-id"));
    EXPECT_FALSE(composer.isComposing);
    EXPECT_TRUE(composer.title.isEmpty());
    EXPECT_FALSE(composer.hasDueDate);
    EXPECT_EQ(composer.listID, QStringLiteral("errands"));
    // The date itself is kept for the next time the switch is turned on, so chosenDate() has to
    // look at the switch and gives nothing although a date is stored.
    EXPECT_EQ(composer.dueDate, berlinTime(2026, 3, 5, 9));
    EXPECT_EQ(composer.chosenDate(), std::nullopt);
}

// Gives the answer the test has set, but only once the event loop runs, so the connecting state
// can be seen in between as with a real dialog.
class ScriptedChooser final : public FolderChooser {
public:
    void chooseFolder(const QString&, const QString&, std::function<void(std::optional<QString>)> done) override
    {
        // The answer is copied when the question is asked. A later change to the field affects the
        // next question, not the one already under way.
        QTimer::singleShot(0, [done = std::move(done), answer = answer] { done(answer); });
    }
    std::optional<QString> answer;
};

using korvel::test::todo;

// The store on a temporary folder: "errands" writable, "archive" read-only.
class RemindersViewTest : public ::testing::Test {
protected:
    // The defaults get no folder here, so the store starts unconnected. The chooser's raw pointer
    // is taken before the store's parts take ownership of it and stays good while the store lives.
    RemindersViewTest()
    {
        root = home.path() + QStringLiteral("/reminders");
        writeCalendar(root, QStringLiteral("errands"), QStringLiteral("Errands"));
        writeCalendar(root, QStringLiteral("archive"), QStringLiteral("Archive"));
        writeItem(root, QStringLiteral("errands"), QStringLiteral("a.ics"), todo("a", "SUMMARY:Buy milk\n"));
        writeItem(root, QStringLiteral("archive"), QStringLiteral("b.ics"), todo("b", "SUMMARY:Old thing\n"));
        auto chooserPart = std::make_unique<ScriptedChooser>();
        chooser = chooserPart.get();
        store = std::make_unique<LocalRemindersStore>(
            vdirRemindersParts(defaults, std::move(chooserPart), berlin(), std::make_unique<ArchiveReadOnlyTodos>()));
        // The view model is given the store by reference and must go before it. The member order
        // sees to that: the engine goes first, then the view model, then the store. The meeting
        // hooks are left empty, so no reminder has a meeting to show.
        view = std::make_unique<RemindersViewModel>(*store, RemindersMeetingHooks{});
    }

    // The check for reminders is needed because isLoading() is also false before a fetch has
    // begun, as while the chooser has yet to answer.
    bool loaded() { return pumpUntil([&] { return !store->isLoading() && !store->reminders().empty(); }); }

    // A window of the rail panel's size holding `content`, a QML item that reaches the view model
    // as `remindersView` and names the panel `panel`.
    std::unique_ptr<QQuickWindow> showPanel(const QByteArray& content)
    {
        engine.addImportPath(QStringLiteral("qrc:/"));
        // Set before the component is created, because the bindings in the content look the name
        // up as soon as they are made.
        engine.rootContext()->setContextProperty(QStringLiteral("remindersView"), view.get());
        QQmlComponent component(&engine);
        // The alias refers to an item with the id "panel", so content without one does not load.
        component.setData("import QtQuick\nimport Korvel.Modules.Reminders\n"
                          "Window { width: 384; height: 640; visible: true; color: \"#1c1c1e\"\n"
                          "  property alias panel: panel\n"
                          + content + "}",
                          QUrl());
        // The caller owns the window and must drop it before the fixture's engine and view model
        // go; a local variable in the test does that. If the text fails to load the pointer is
        // null and the component's errors are reported.
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
        EXPECT_TRUE(window) << component.errorString().toStdString();
        return window;
    }

    TemporaryHome home;
    QString root;
    MemoryUserDefaults defaults;
    ScriptedChooser* chooser = nullptr;
    std::unique_ptr<LocalRemindersStore> store;
    std::unique_ptr<RemindersViewModel> view;
    QQmlEngine engine;
};

TEST_F(RemindersViewTest, StaleSelectionClosesOnlyWhenTheIdentifiersChange)
{
    defaults.setString(QString::fromLatin1(kRemindersFolderKey), root);
    store->refreshAuthorizationAndReminders();
    ASSERT_TRUE(pumpUntil([&] { return store->reminders().size() == 2; }));
    QString old;
    // Finds the reminder by its title and keeps its identifier, so the test does not rely on how
    // the rows are sorted.
    for (const Reminder& reminder : store->reminders())
        old = reminder.title == QStringLiteral("Old thing") ? reminder.calendarItemIdentifier : old;
    view->open(old); // in another list than the one picked: still opens
    view->setSelectedListID(QStringLiteral("errands"));
    EXPECT_EQ(view->screen(), QStringLiteral("detail"));
    EXPECT_EQ(view->detail().value(QStringLiteral("title")), QStringLiteral("Old thing"));
    // The reminder lies in the read-only archive, so it can be opened but not completed.
    EXPECT_FALSE(view->detail().value(QStringLiteral("canComplete")).toBool());
    EXPECT_FALSE(view->detail().contains(QStringLiteral("meetingTitle")));

    // Sends the signal by hand with nothing changed, which tells a check of the identifiers apart
    // from one that closes the detail at every change.
    emit store->remindersChanged(); // same identifiers: the selection stays
    EXPECT_EQ(store->selectedReminderID(), old);
    QFile::remove(root + QStringLiteral("/archive/b.ics"));
    // No refresh is asked for: the store has to notice the deleted file by itself.
    ASSERT_TRUE(pumpUntil([&] { return store->reminders().size() == 1; }));
    EXPECT_EQ(store->selectedReminderID(), std::nullopt);
    EXPECT_EQ(view->screen(), QStringLiteral("list"));
}

// The list's rows follow the store row by row: a reminder that leaves is removed, and the
// rows that stay keep their place and only report what changed.
TEST_F(RemindersViewTest, TheRowsFollowTheStoreRowByRow)
{
    // The testers are attached while the models are still empty, so that they also check the first
    // insertions. In this mode a broken model rule aborts the test.
    QAbstractItemModelTester tester(view->rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester lists(view->listOptions(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester writable(view->writableListOptions(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    defaults.setString(QString::fromLatin1(kRemindersFolderKey), root);
    store->refreshAuthorizationAndReminders();
    ASSERT_TRUE(pumpUntil([&] { return view->rows()->rowCount() == 2; }));
    // The picker's options: "All lists", then each list.
    ASSERT_EQ(view->listOptions()->count(), 3);
    EXPECT_EQ(view->listOptions()->value(0, "title"), QStringLiteral("All lists"));
    EXPECT_EQ(view->listOptions()->titleOf(QStringLiteral("errands")), QStringLiteral("Errands"));
    EXPECT_EQ(view->selectedListTitle(), QStringLiteral("All lists"));
    ASSERT_EQ(view->writableListOptions()->count(), 1);
    view->setComposerListID(QStringLiteral("errands"));
    EXPECT_EQ(view->composerListTitle(), QStringLiteral("Errands"));
    // Created after the first load, so it counts only resets caused by the removal and the change
    // of list. A reset would make a view throw away its rows and lose their place.
    QSignalSpy resets(view->rows(), &QAbstractItemModel::modelReset);
    const int milkRow = view->rows()->rows()[0].title == QStringLiteral("Buy milk") ? 0 : 1;
    // A persistent index moves with its row when others are removed, so it becomes invalid if the
    // model drops and re-creates the row instead of keeping it.
    const QPersistentModelIndex milk = view->rows()->index(milkRow);
    // With all lists shown, each row names its own list; further down, with one list picked, the
    // same row has to report an empty name.
    EXPECT_EQ(milk.data(ReminderRowModel::ListTitleRole).toString(), QStringLiteral("Errands"));
    EXPECT_TRUE(milk.data(ReminderRowModel::CanCompleteRole).toBool());

    QFile::remove(root + QStringLiteral("/archive/b.ics"));
    ASSERT_TRUE(pumpUntil([&] { return view->rows()->rowCount() == 1; }));
    EXPECT_EQ(milk.row(), 0);
    view->setSelectedListID(QStringLiteral("errands"));
    EXPECT_EQ(view->selectedListTitle(), QStringLiteral("Errands"));
    EXPECT_EQ(milk.data(ReminderRowModel::TitleRole).toString(), QStringLiteral("Buy milk"));
    EXPECT_TRUE(milk.data(ReminderRowModel::ListTitleRole).toString().isEmpty()) << "one list shows no list names";
    EXPECT_TRUE(resets.isEmpty());
}

// The rows' texts are kept while their reminders stay as they were, but a row whose due time
// passed is marked overdue the next time the view appears.
TEST_F(RemindersViewTest, ADueTimeThatPassedIsMarkedWhenTheViewAppearsAgain)
{
    // Far enough ahead for the load and the first checks to finish before it passes, and near
    // enough for the test to wait for it in real time.
    const QDateTime due = QDateTime::currentDateTimeUtc().addSecs(6);
    // The file holds whole seconds only, so its due time is at or just before the variable, and
    // once the clock is past the variable it is past the file's time too.
    writeItem(root, QStringLiteral("errands"), QStringLiteral("soon.ics"),
              todo("soon", "SUMMARY:Soon\nDUE:" + due.toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1() + "\n"));
    defaults.setString(QString::fromLatin1(kRemindersFolderKey), root);
    store->refreshAuthorizationAndReminders();
    ASSERT_TRUE(pumpUntil([&] { return view->rows()->rowCount() == 3; }));
    // Waits for the reading to end, so that no late reload can be mistaken for the change the test
    // looks for.
    ASSERT_TRUE(pumpUntil([&] { return !store->isLoading(); }));
    int soonRow = -1;
    for (int row = 0; row < view->rows()->rowCount(); ++row)
        soonRow = view->rows()->rows()[size_t(row)].title == QStringLiteral("Soon") ? row : soonRow;
    ASSERT_GE(soonRow, 0);
    const QPersistentModelIndex index = view->rows()->index(soonRow);
    EXPECT_FALSE(index.data(ReminderRowModel::OverdueRole).toBool());
    const QString dueText = index.data(ReminderRowModel::DueTextRole).toString();
    EXPECT_FALSE(dueText.isEmpty());

    // Time alone does not change the row; it takes the refresh below.
    ASSERT_TRUE(pumpUntil([&] { return QDateTime::currentDateTimeUtc() > due; }));
    // Created just before the refresh, so what it records comes from that call alone.
    QSignalSpy changes(view->rows(), &QAbstractItemModel::dataChanged);
    store->refreshAuthorizationAndReminders();
    // No events were pumped since the refresh, so the mark comes from the call itself and not from
    // the new reading.
    EXPECT_TRUE(index.data(ReminderRowModel::OverdueRole).toBool()) << "marked before the folder is read again";
    EXPECT_EQ(index.data(ReminderRowModel::DueTextRole).toString(), dueText);
    // One signal for one row: the two rows that have no due date must not report a change.
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0][0].toModelIndex().row(), soonRow);
    ASSERT_TRUE(pumpUntil([&] { return !store->isLoading(); }));
    EXPECT_TRUE(index.data(ReminderRowModel::OverdueRole).toBool());
}

// The store lists a new reminder before its file is written; when the write fails, the row
// goes and the composer comes back as it was, with the store's message.
TEST_F(RemindersViewTest, AReminderThatCouldNotBeWrittenBringsItsComposerBack)
{
    writeCalendar(root, QStringLiteral("gone"), QStringLiteral("Gone"));
    defaults.setString(QString::fromLatin1(kRemindersFolderKey), root);
    store->refreshAuthorizationAndReminders();
    // Both conditions are needed. The new list has no reminders, so the row count alone would not
    // tell whether it has been read.
    ASSERT_TRUE(pumpUntil([&] { return view->rows()->rowCount() == 2 && store->writableLists().size() == 2; }));
    // The composer has to be opened first, because opening sets the list to the default one and
    // would undo the choice below.
    view->toggleComposer();
    view->setComposerListID(QStringLiteral("gone"));
    view->setComposerTitle(QStringLiteral("Lost"));
    QDir(root + QStringLiteral("/gone")).removeRecursively(); // elsewhere, after the lists were read

    view->addReminder();
    // The composer closes and the third row appears before the write is tried; both are undone
    // once the write fails.
    EXPECT_FALSE(view->isComposing());
    EXPECT_EQ(view->rows()->rowCount(), 3);
    ASSERT_TRUE(pumpUntil([&] { return view->isComposing(); }));
    EXPECT_EQ(view->composerTitle(), QStringLiteral("Lost"));
    // The composer comes back with the list the user had picked, even though opening normally
    // takes the default list.
    EXPECT_EQ(view->composerListID(), QStringLiteral("gone"));
    EXPECT_EQ(view->rows()->rowCount(), 2);
    EXPECT_EQ(store->error(), LocalRemindersStore::chooseWritableListMessage());
}

// Searches level by level from the given item, which takes part itself, and returns the first
// visible match or null. A hidden item counts as not found, so tests use it to ask whether
// something is showing.
QQuickItem* findItem(QQuickItem* from, const QString& name)
{
    QList<QQuickItem*> items = {from};
    // The list grows during the walk, so it is read by index; appending could invalidate an
    // iterator.
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i]->objectName() == name && items[i]->isVisible())
            return items[i];
        items += items[i]->childItems();
    }
    return nullptr;
}

// Unlike findItem it also returns hidden items, so an empty result means that the item was never
// made and not merely that it does not show.
QList<QQuickItem*> findItems(QQuickItem* from, const QString& name)
{
    QList<QQuickItem*> found, items = {from};
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i]->objectName() == name)
            found << items[i];
        items += items[i]->childItems();
    }
    return found;
}

TEST_F(RemindersViewTest, ViewConnectsAddsCompletesAndShowsTheStoresMessage)
{
    const std::unique_ptr<QQuickWindow> window =
        showPanel(R"(RemindersModuleView { id: panel; width: 384; store: remindersView; accent: "#b9a6ff" })");
    ASSERT_TRUE(window);
    auto* panel = window->property("panel").value<QQuickItem*>();
    // Sends the clicked signal directly, without a pointer event. That would work on a disabled
    // button too, so the enabled state is checked here.
    const auto click = [&](QQuickItem* item) {
        ASSERT_TRUE(item);
        EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
        QMetaObject::invokeMethod(item, "clicked");
    };

    // The prompt until a folder is chosen.
    EXPECT_EQ(panel->property("screen").toString(), QStringLiteral("prompt"));
    // No answer stands for a dialog that was cancelled: the panel passes through the connecting
    // state and returns to the prompt.
    chooser->answer = std::nullopt;
    click(findItem(panel, QStringLiteral("remindersConnectButton")));
    // While it connects the button spins: the style's indicator, loaded from a file of its own.
    QQuickItem* spinner = findItem(panel, QStringLiteral("capsuleSpinner"));
    ASSERT_TRUE(spinner);
    auto* indicator = spinner->property("item").value<QObject*>();
    ASSERT_TRUE(indicator);
    EXPECT_TRUE(indicator->property("running").toBool());
    ASSERT_TRUE(pumpUntil([&] { return store->connectionState() != State::connecting; }));
    EXPECT_EQ(panel->property("screen").toString(), QStringLiteral("prompt"));
    chooser->answer = root;
    click(findItem(panel, QStringLiteral("remindersConnectButton")));
    ASSERT_TRUE(loaded());
    // The reminders are in the store by now, but the panel makes its rows later, so they are
    // waited for separately.
    ASSERT_TRUE(pumpUntil([&] { return findItems(panel, QStringLiteral("reminderRow")).size() == 2; }));
    EXPECT_EQ(panel->property("screen").toString(), QStringLiteral("list"));
    // The parts the list screen does not show are not made until they show.
    for (const char* part : {"remindersConnectButton", "reminderTitleField", "reminderDetailTitle"})
        EXPECT_TRUE(findItems(panel, QString::fromLatin1(part)).isEmpty()) << part;

    // A read-only list disables its completion button; the open button still works.
    int disabled = 0;
    // All the buttons are needed here, one for each row; the disabled one belongs to the reminder
    // in the archive.
    for (QQuickItem* button : findItems(panel, QStringLiteral("completeReminderButton")))
        disabled += button->isEnabled() ? 0 : 1;
    EXPECT_EQ(disabled, 1);

    // The detail pane of the read-only reminder: no time, completion disabled, no meeting card.
    QList<QQuickItem*> opens = findItems(panel, QStringLiteral("openReminderButton"));
    ASSERT_EQ(opens.size(), 2);
    // The second row is "Old thing", since neither reminder has a due date and the titles then
    // decide the order.
    click(opens[1]);
    EXPECT_EQ(panel->property("screen").toString(), QStringLiteral("detail"));
    ASSERT_TRUE(findItem(panel, QStringLiteral("reminderDetailTitle")));
    EXPECT_EQ(findItem(panel, QStringLiteral("reminderDetailTitle"))->property("text").toString(),
              QStringLiteral("Old thing"));
    EXPECT_FALSE(findItem(panel, QStringLiteral("markCompleteButton"))->isEnabled());
    EXPECT_FALSE(findItem(panel, QStringLiteral("reminderMeetingCard")));
    ASSERT_TRUE(pumpUntil([&] { return findItem(panel, QStringLiteral("reminderDetail"))->opacity() == 1; }))
        << "the detail pane fades in";
    // The picture is for looking at by hand; nothing below depends on whether it could be saved.
    window->grabWindow().save(QDir::temp().filePath(QStringLiteral("reminders-detail-offscreen.png")));
    click(findItem(panel, QStringLiteral("allRemindersButton")));
    EXPECT_EQ(panel->property("screen").toString(), QStringLiteral("list"));

    // The composer writes the reminder's file and closes.
    click(findItem(panel, QStringLiteral("newReminderButton")));
    QQuickItem* field = findItem(panel, QStringLiteral("reminderTitleField"));
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->hasActiveFocus());
    EXPECT_FALSE(findItem(panel, QStringLiteral("addReminderButton"))->isEnabled());
    // The title field is as tall as its text and shows its placeholder, then what is typed.
    ASSERT_TRUE(pumpUntil([&] { return findItem(panel, QStringLiteral("reminderComposer"))->opacity() == 1; }))
        << "the composer fades in";
    // Counts the light pixels inside an item to show that its text is really drawn and not just
    // set. The window's background has a lightness of 29, well below the limit of 100. Scene
    // coordinates are used as pixel positions, which needs one image pixel per unit.
    const auto lightPixelsIn = [&](QQuickItem* item) {
        const QImage frame = window->grabWindow();
        const QRect area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect();
        int light = 0;
        // The area is cut to the picture, since an item may reach past the window's edge and
        // pixel() needs a valid position.
        for (int y = std::max(area.top(), 0); y <= std::min(area.bottom(), frame.height() - 1); ++y)
            for (int x = std::max(area.left(), 0); x <= std::min(area.right(), frame.width() - 1); ++x)
                light += QColor(frame.pixel(x, y)).lightness() > 100;
        return light;
    };
    EXPECT_GE(field->height(), 17);
    QQuickItem* placeholder = findItem(field, QStringLiteral("placeholder"));
    ASSERT_TRUE(placeholder) << "the placeholder shows while the field is empty";
    EXPECT_EQ(placeholder->property("text").toString(), QStringLiteral("What needs doing?"));
    EXPECT_GT(lightPixelsIn(placeholder), 20);
    // The keys go to the window, which passes them to the item with focus, so this also shows that
    // the title field takes typing without a click. The text of the event carries the character;
    // no key code is needed.
    for (const QChar c : QStringLiteral("  Call Ada ")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(window.get(), &press);
    }
    // The blanks stay while the user types; the title is not trimmed as it is entered.
    EXPECT_EQ(view->composerTitle(), QStringLiteral("  Call Ada "));
    EXPECT_FALSE(findItem(field, QStringLiteral("placeholder")));
    EXPECT_GT(lightPixelsIn(field), 20) << "the typed title shows";
    click(findItem(panel, QStringLiteral("addReminderButton")));
    EXPECT_FALSE(findItem(panel, QStringLiteral("reminderComposer")));
    ASSERT_TRUE(pumpUntil([&] { return !store->isWriting(); }));
    // One file from the fixture and one for the new reminder, which went into the errands list as
    // the only writable one.
    EXPECT_EQ(QDir(root + QStringLiteral("/errands")).entryList({QStringLiteral("*.ics")}, QDir::Files).size(), 2);
    ASSERT_TRUE(pumpUntil([&] { return findItems(panel, QStringLiteral("reminderRow")).size() == 3; }));

    // Completing a row removes it.
    for (QQuickItem* button : findItems(panel, QStringLiteral("completeReminderButton"))) {
        if (button->isEnabled()) {
            click(button);
            // Stops after the first button that can be used. Clicking removes a row, so the
            // buttons collected before it should not be used any further.
            break;
        }
    }
    ASSERT_TRUE(pumpUntil([&] { return findItems(panel, QStringLiteral("reminderRow")).size() == 2; }));

    // The store's message shows until dismissed.
    store->setError(QStringLiteral("The list could not be saved."));
    QQuickItem* errorText = findItem(panel, QStringLiteral("remindersErrorText"));
    ASSERT_TRUE(errorText);
    EXPECT_EQ(errorText->property("text").toString(), QStringLiteral("The list could not be saved."));
    const QImage shot = window->grabWindow();
    shot.save(QDir::temp().filePath(QStringLiteral("reminders-view-offscreen.png")));
    EXPECT_FALSE(shot.isNull());
    click(findItem(panel, QStringLiteral("dismissErrorButton")));
    EXPECT_FALSE(findItem(panel, QStringLiteral("remindersErrorLine")));
    EXPECT_EQ(store->error(), std::nullopt);
}


// In the panel's scroll view, the list makes the rows in view and those near it, not every
// reminder: scrolled further or to the end, the rows there are made instead.
TEST_F(RemindersViewTest, TheListMakesOnlyTheRowsInItsViewport)
{
    for (int index = 0; index < 500; ++index) {
        // A file and identifier of its own for each to-do, so that none overwrites or stands in
        // for another.
        const QByteArray uid = "task" + QByteArray::number(index);
        writeItem(root, QStringLiteral("errands"), QString::fromLatin1(uid + ".ics"),
                  todo(uid, "SUMMARY:Task " + QByteArray::number(index) + "\n"));
    }
    defaults.setString(QString::fromLatin1(kRemindersFolderKey), root);
    store->refreshAuthorizationAndReminders();
    // The 500 new reminders and the two from the fixture.
    ASSERT_TRUE(pumpUntil([&] { return view->rows()->rowCount() == 502; }));

    // In a scroll view as the rail panel holds it.
    const std::unique_ptr<QQuickWindow> window = showPanel(R"(
        property alias scroll: scroll
        Flickable {
            id: scroll
            anchors.fill: parent
            contentWidth: width
            contentHeight: panel.height
            RemindersModuleView { id: panel; width: 384; store: remindersView; accent: "#b9a6ff" }
        })");
    ASSERT_TRUE(window);
    auto* scroll = window->property("scroll").value<QQuickItem*>();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Lists the titles of the rows that exist as items, shown or not, so its size tells how many
    // the list has made and not how many the model holds.
    const auto madeTitles = [&] {
        QStringList titles;
        for (QQuickItem* row : findItems(scroll, QStringLiteral("reminderRow")))
            titles << row->property("title").toString();
        return titles;
    };
    // Refers to the model's own rows; the files do not change from here on, so the first and last
    // titles stay the same.
    const std::vector<ReminderRow>& rows = view->rows()->rows();
    ASSERT_TRUE(pumpUntil([&] { return madeTitles().contains(rows.front().title); }));
    EXPECT_LT(madeTitles().size(), 40);
    // The full height has to be there although fewer than 40 rows exist. 502 rows of more than 40
    // units each make more than 20080.
    EXPECT_GT(scroll->property("contentHeight").toDouble(), 502 * 40) << "the panel scrolls over every row";

    // The wheel over a row scrolls the panel: the list does not take it.
    const QPointF over = findItems(scroll, QStringLiteral("reminderRow")).front()->mapToScene({20, 20});
    // One notch downwards, given as an angle of -120 with no pixel distance, at a point inside the
    // first row that was made.
    QWheelEvent wheel(over, window->mapToGlobal(over), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window.get(), &wheel);
    ASSERT_TRUE(pumpUntil([&] { return scroll->property("contentY").toDouble() > 0; }));
    // The wheel sets off a movement that goes on for a while; it has to end first, or it could
    // overwrite the position set below.
    ASSERT_TRUE(pumpUntil([&] { return !scroll->property("moving").toBool(); }));

    // Scrolled further, the rows there are made instead of the first.
    scroll->setProperty("contentY", 4000);
    ASSERT_TRUE(pumpUntil([&] { return !madeTitles().contains(rows.front().title); }));
    EXPECT_LT(madeTitles().size(), 40);

    const auto scrollToEnd = [&] {
        scroll->setProperty("contentY", scroll->property("contentHeight").toDouble() - scroll->height());
    };
    // The jump is repeated at each try and reads the height anew, because the height may change
    // while rows are being made and a single jump could then stop short of the last row.
    ASSERT_TRUE(pumpUntil([&] {
        scrollToEnd();
        return madeTitles().contains(rows.back().title);
    }));
    // The limit holds at the end as well, so rows passed on the way have been let go and not piled
    // up.
    EXPECT_LT(madeTitles().size(), 40);
    window->grabWindow().save(QDir::temp().filePath(QStringLiteral("reminders-list-end-offscreen.png")));
}

} // namespace

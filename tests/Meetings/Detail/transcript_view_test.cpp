/*
 * Drives the meeting detail view and its options menu from QML, over a fake store, a fake
 * clipboard and a settings file in a temporary folder. SetUp builds both from one small record,
 * shows them in a window and clears the store's call log. Tests then find items by object name,
 * emit their signals or send keys, and read the outcome from item properties, the detail model,
 * the clipboard or that log. QML warnings gather during the whole test, and TearDown fails it if
 * there were any.
 */
#include "Meetings/Detail/Common/MeetingDetailModel.h"
#include "Meetings/Detail/Common/MeetingDetailServices.h"
#include "Rendering/Design/Tokens/KorvletEnvironment.h"
#include "TestDoubles/FakeClipboard.h"
#include "Platform/JsonFileUserDefaults.h"
#include "tests/support/FakeMeetingStore.h"
#include "tests/support/ScriptedSaveFileChooser.h"
#include "tests/support/QuickItems.h"
#include "tests/support/QuickView.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

namespace korvel {
namespace {

MeetingRecord meeting()
{
    // Both segments have the same speaker and the second starts at 15 s, where the first ends, so
    // the view shows them as one turn. That turn goes by the id of its first segment, Seg-A.
    MeetingRecord record;
    record.event.title = QStringLiteral("Plan");
    record.status = MeetingStatus::ready;
    record.duration = 600;
    record.microphoneFile = kMeetingMicrophoneFileName;
    record.speakers = {MeetingSpeaker{QStringLiteral("speaker-1"), QStringLiteral("Ana")}};
    // The summary must hold a value before its overview can be reached through the arrow below.
    record.summary = MeetingSummary{};
    record.summary->overview = {MeetingInsight{QStringLiteral("o"), QStringLiteral("Ship it"), {}}};
    // "um" is the filler that tells the two wordings apart. The ids have capitals on purpose: QUrl
    // lower-cases a host, so a link handler that took the id from there would not find Seg-B.
    record.transcript = {
        MeetingTranscriptSegment{QStringLiteral("Seg-A"), QStringLiteral("speaker-1"), QStringLiteral("um so we ship"),
                                 12, 15, MeetingAudioTrack::system},
        MeetingTranscriptSegment{QStringLiteral("Seg-B"), QStringLiteral("speaker-1"), QStringLiteral("on Friday"), 15,
                                 18, MeetingAudioTrack::system},
    };
    return record;
}

// The services need a composer to be built; drafts handed to this one go nowhere.
struct NoMail final : EmailComposer {
    void compose(const EmailDraft&) override {}
};

// The detail view with its options menu beside it, on the offscreen platform over a fake store.
class TranscriptView : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine.addImportPath(QStringLiteral("qrc:/"));
        // The handler writes to the warnings member, which is declared before the engine and so
        // outlives it.
        QObject::connect(&engine, &QQmlEngine::warnings, [this](const QList<QQmlError>& list) {
            for (const QQmlError& error : list)
                warnings << error.toString();
        });
        shown = meeting();
        store.setRecords({shown});
        QQmlComponent component(&engine);
        // The accent is set on the outer Column, not on the view, so a test that reads it further
        // down proves that it is inherited. The menu takes its model from the view, so both work
        // on the same detail object.
        component.setData("import QtQuick\nimport Korvel.Meetings.Detail\nimport Korvel.Rendering.Design\n"
                          "Column { property alias view: view; Korvlet.accent: \"#ff5533\"\n"
                          "  MeetingDetailView { id: view; width: 420 }\n"
                          "  MeetingOptionsMenu { objectName: \"options\"; detail: view.detail } }",
                          QUrl());
        // Creation is split in two so that the store, meeting id, defaults and services are in
        // place before completeCreate runs the completion handlers. Setting them after a plain
        // create would let the view start without them.
        root.reset(qobject_cast<QQuickItem*>(component.beginCreate(engine.rootContext())));
        // A fatal failure here keeps the test body from running, so tests may use view without
        // checking it.
        ASSERT_TRUE(root) << component.errorString().toStdString();
        view = root->property("view").value<QQuickItem*>();
        view->setProperty("store", QVariant::fromValue(static_cast<QObject*>(&store)));
        view->setProperty("meetingId", meetingIDText(shown.id));
        view->setProperty("defaults", QVariant::fromValue(static_cast<QObject*>(defaults.get())));
        view->setProperty("services", QVariant::fromValue(static_cast<QObject*>(&services)));
        view->setProperty("showTranscriptInitially", true);
        component.completeCreate();
        root->setParentItem(window.contentItem());
        window.resize(440, 1000);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(test::settle(window));
        // Showing the view may already have called the store. Tests compare the whole list, so it
        // has to start empty.
        store.calls.clear();
    }
    void TearDown() override { EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString(); }

    QQuickItem* find(const char* name, int index = 0) const
    {
        const auto found = test::namedItems(window.contentItem(), QString::fromLatin1(name));
        // Gives null when fewer items match than the index asks for, which is also how tests see
        // that a form has closed.
        return index < found.size() ? found.at(index) : nullptr;
    }
    MeetingDetailModel* detail() const { return view->property("detail").value<MeetingDetailModel*>(); }
    QString turnText() const
    {
        QQuickItem* text = find("turnText");
        return text ? text->property("text").toString() : QString();
    }
    static void click(QObject* button)
    {
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_TRUE(button);
        // Emits the signal itself, so no pointer position is needed and even a disabled button's
        // handler runs.
        QMetaObject::invokeMethod(button, "clicked");
    }
    // Opens a menu and chooses its item.
    void choose(const char* menuName, QQuickItem* owner, const char* itemName)
    {
        // The menu is looked up among the owner's QObject children, and its item among the menu's
        // own, so two menus may use the same item name, as correctSpellingItem does.
        auto* menu = owner->findChild<QObject*>(QString::fromLatin1(menuName));
        ASSERT_TRUE(menu) << menuName;
        QMetaObject::invokeMethod(menu, "open");
        ASSERT_TRUE(test::settle(window));
        QQuickItem* item = menu->findChild<QQuickItem*>(QString::fromLatin1(itemName));
        // Emitting triggered would work on a hidden or disabled item too, so the test first makes
        // sure that a user could choose it.
        ASSERT_TRUE(item && item->isVisible() && item->isEnabled()) << itemName;
        QMetaObject::invokeMethod(item, "triggered");
        QMetaObject::invokeMethod(menu, "close");
        EXPECT_TRUE(test::pumpUntil([&] { return !menu->property("visible").toBool(); })) << menuName << " closes";
        EXPECT_FALSE(item->isVisible()) << itemName;
    }

    // Order matters from here on: members are built downwards and destroyed upwards. The folder
    // precedes the defaults file in it, the log precedes the store that takes it, and root goes
    // before the window and engine it lives in.
    QTemporaryDir folder;
    std::unique_ptr<JsonFileUserDefaults> defaults =
        std::make_unique<JsonFileUserDefaults>(folder.filePath(QStringLiteral("defaults.json")));
    QStringList log;
    test::FakeMeetingStore store{log};
    FakeClipboard clipboard;
    NoMail mail;
    test::ScriptedSaveFileChooser saveFile;
    MeetingDetailServices services{clipboard, mail, saveFile};
    MeetingRecord shown;
    QStringList warnings;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
    QQuickItem* view = nullptr;
};

TEST_F(TranscriptView, TheWordingSwitchRerendersAndPersists)
{
    ASSERT_TRUE(find("turnText"));
    EXPECT_TRUE(turnText().contains(QStringLiteral("so we ship"))) << turnText().toStdString();
    // The check above would also pass for "um so we ship", so the filler has to be ruled out
    // separately.
    EXPECT_FALSE(turnText().contains(QStringLiteral("um "))) << turnText().toStdString();
    EXPECT_EQ(find("transcriptCaption")->property("text").toString(), QStringLiteral("Filler words and repeats removed."));

    click(find("originalButton"));
    EXPECT_TRUE(turnText().contains(QStringLiteral("um so we ship")));
    EXPECT_EQ(find("transcriptCaption")->property("text").toString(), QStringLiteral("Exactly as recognized."));
    // Flushing writes the setting to disk, and a second object on the same path then reads it
    // back, so the value cannot come from memory.
    defaults->flush();
    JsonFileUserDefaults reread(folder.filePath(QStringLiteral("defaults.json")));
    EXPECT_EQ(reread.boolValue(kMeetingTranscriptShowsOriginalKey), true);

    click(find("cleanButton"));
    EXPECT_FALSE(turnText().contains(QStringLiteral("um ")));
}

TEST_F(TranscriptView, ASegmentLinkSeeksAndOtherLinksDoNothing)
{
    QQuickItem* text = find("turnText");
    ASSERT_TRUE(text);
    QMetaObject::invokeMethod(text, "linkActivated", Q_ARG(QString, QStringLiteral("korvel-segment://Seg-B")));
    QMetaObject::invokeMethod(text, "linkActivated", Q_ARG(QString, QStringLiteral("file:///etc/passwd")));
    // 15 is the start of Seg-B, not the turn's start at 12. The single entry also shows that the
    // file link caused no call.
    EXPECT_EQ(store.calls, QStringList{QStringLiteral("seek Plan 15 play")});
    // A fresh id makes some meeting other than the shown one the active recording.
    store.setActive(QUuid::createUuid());
    QMetaObject::invokeMethod(text, "linkActivated", Q_ARG(QString, QStringLiteral("korvel-segment://Seg-B")));
    // The click reaches the handler although the button is disabled, so this tests the handler's
    // own guard as well as the button's state.
    click(find("timeButton"));
    EXPECT_EQ(store.calls, QStringList{QStringLiteral("seek Plan 15 play")}) << "nothing plays while a meeting records";
    EXPECT_FALSE(find("timeButton")->isEnabled());
}

TEST_F(TranscriptView, EachCopyReplacesWhatTheClipboardHeld)
{
    // An image and an older text: if a copy only added its text, image/png would still be listed
    // among the types.
    const QList<ClipboardRepresentation> earlier{{QStringLiteral("image/png"), QByteArray("png")},
                                                 {kPlainTextMimeType, QByteArray("old")}};
    clipboard.offer(earlier);
    choose("turnMenu", find("turnRow"), "copyPassageItem");
    EXPECT_EQ(clipboard.types(), QStringList{kPlainTextMimeType});
    // The passage joins both segments with a space and follows the wording on screen, so "um" is
    // missing here and present after the switch to the original.
    EXPECT_EQ(clipboard.text(), QStringLiteral("so we ship on Friday"));
    click(find("originalButton"));
    choose("turnMenu", find("turnRow"), "copyPassageItem");
    EXPECT_EQ(clipboard.text(), QStringLiteral("um so we ship on Friday"));

    // Offered again before each copy; otherwise the plain text left by the last one could pass for
    // the result of this one.
    clipboard.offer(earlier);
    choose("optionsMenu", find("options"), "copyTranscriptItem");
    EXPECT_EQ(clipboard.types(), QStringList{kPlainTextMimeType});
    EXPECT_TRUE(clipboard.text().contains(QStringLiteral("on Friday")));
    clipboard.offer(earlier);
    choose("optionsMenu", find("options"), "copyNotesItem");
    EXPECT_EQ(clipboard.types(), (QStringList{kPlainTextMimeType, kMarkdownClipboardType}));
    EXPECT_TRUE(store.calls.isEmpty());
}

TEST_F(TranscriptView, TheSpellingPopoverCancelsWithoutCallsAndSavesWithReturn)
{
    // The popover's items leave the item tree; the form still wears the module's accent.
    const auto accent = [&] {
        // Looks the form up on every call, because closing the popover removes it and opening it
        // again brings a new one.
        QObject* environment = qmlAttachedPropertiesObject<KorvletEnvironment>(find("spellingForm"), true);
        return environment->property("accent").value<QColor>().name().toStdString();
    };
    choose("turnMenu", find("turnRow"), "correctSpellingItem");
    EXPECT_EQ(detail()->spellingTurnID(), QStringLiteral("Seg-A"));
    ASSERT_TRUE(find("spellingForm"));
    EXPECT_EQ(accent(), "#ff5533");
    EXPECT_TRUE(find("wordChooser")->isVisible()) << "the turn's words are offered";
    click(find("cancelSpellingButton"));
    EXPECT_TRUE(detail()->spellingTurnID().isEmpty());
    EXPECT_TRUE(test::pumpUntil([&] { return !find("spellingForm"); })) << "the form closes";

    // Setting the turn id on the model opens the form just as the menu item does.
    detail()->setSpellingTurnID(QStringLiteral("Seg-A"));
    ASSERT_TRUE(test::pumpUntil([&] { return find("spellingForm"); }));
    // The form has to settle before Escape is sent, since a key goes to whichever item has the
    // focus.
    ASSERT_TRUE(test::settle(window));
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(detail()->spellingTurnID().isEmpty()) << "Escape cancels";
    EXPECT_TRUE(store.calls.isEmpty());

    choose("optionsMenu", find("options"), "correctSpellingItem");
    EXPECT_TRUE(detail()->correctsSpellingFromMenu());
    ASSERT_TRUE(find("spellingForm"));
    EXPECT_FALSE(find("wordChooser")->isVisible()) << "no words from the menu";
    EXPECT_EQ(accent(), "#ff5533");
    QQuickItem* heard = find("heardField");
    QQuickItem* term = find("termField");
    ASSERT_TRUE(heard && term);
    heard->setProperty("text", QStringLiteral("ship"));
    // Setting text from code does not emit textEdited, which Qt keeps for user input, so the test
    // emits it for the form to take up the value.
    QMetaObject::invokeMethod(heard, "textEdited");
    term->setProperty("text", QStringLiteral("Shipp"));
    QMetaObject::invokeMethod(term, "textEdited");
    // Return is sent to the window, so the field must have the focus to receive it.
    term->forceActiveFocus();
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(store.calls, QStringList{QStringLiteral("correctSpelling Plan [ship] [Shipp] remember")});
    EXPECT_FALSE(detail()->correctsSpellingFromMenu());
}

} // namespace
} // namespace korvel

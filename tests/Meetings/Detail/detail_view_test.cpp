/*
 * Builds the detail view of one meeting from QML over a fake store, then checks what it draws and
 * which store calls its controls cause. A test makes a record, usually opens it through show(),
 * finds items by name, fires their signals and compares store.calls with the expected text. show()
 * empties store.calls once the view has settled, so later comparisons cover only what the test
 * itself set off. Dialogs are looked up from the window's root and appear with a delay, so tests
 * pump events until they exist. A QML warning left at the end fails the test.
 */
#include "Core/Text/DrawnText.h"
#include "Meetings/Detail/Common/MeetingDetailModel.h"
#include "tests/Meetings/LongTextMeeting.h"
#include "tests/support/FakeMeetingStore.h"
#include "tests/support/QuickItems.h"
#include "tests/support/QuickView.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QTest>

#include <functional>

namespace korvel {
namespace {

// The only turn, from 12 to 40, belongs to speaker-1, while "you" has no name and no turn. The
// summary stays unset, so a test that needs notes has to add one.
MeetingRecord meeting(const char* title, MeetingStatus status)
{
    MeetingRecord record;
    record.event.title = QString::fromLatin1(title);
    record.status = status;
    record.duration = 600;
    record.microphoneFile = kMeetingMicrophoneFileName;
    record.speakers = {MeetingSpeaker{QStringLiteral("you"), QString()},
                       MeetingSpeaker{QStringLiteral("speaker-1"), QStringLiteral("Ana")}};
    record.transcript = {MeetingTranscriptSegment{QStringLiteral("microphone-1"), QStringLiteral("speaker-1"),
                                                  QStringLiteral("Hello"), 12, 40, MeetingAudioTrack::microphone}};
    return record;
}

// The detail view of one meeting in a window on the offscreen platform, over a fake store.
class DetailView : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_TRUE(quick.warnings.isEmpty()) << quick.warnings.join(QLatin1Char('\n')).toStdString(); }

    void show(const MeetingRecord& shown)
    {
        // Prepends to what the store already holds, so records a test set earlier stay beside the
        // shown one. Repeated calls add up unless the test resets the records in between.
        QList<MeetingRecord> records = store.records();
        records.prepend(shown);
        store.setRecords(records);
        view = quick.show("import Korvel.Meetings.Detail\nMeetingDetailView { width: 420 }",
                          {{"store", quick.object(&store)}, {"meetingId", meetingIDText(shown.id)}}, {420, 1200});
        ASSERT_TRUE(view) << quick.warnings.join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(quick.settle());
        // Opening a ready meeting already makes a suggestTopicsIfNeeded call, which would
        // otherwise turn up in every exact comparison.
        store.calls.clear();
    }

    QQuickItem* find(const char* name, int index = 0) const
    {
        const auto found = test::namedItems(view, QString::fromLatin1(name));
        return index < found.size() ? found.at(index) : nullptr;
    }
    // Named items only exist under the window's overlay for popups.
    QQuickItem* findInWindow(const char* name) const
    {
        const auto found = test::namedItems(window.contentItem(), QString::fromLatin1(name));
        return found.isEmpty() ? nullptr : found.front();
    }
    MeetingDetailModel* detail() const { return view->property("detail").value<MeetingDetailModel*>(); }
    static void click(QObject* button)
    {
        ASSERT_TRUE(button);
        // Emits the signal directly, without the mouse, so hidden and disabled buttons run their
        // handlers too.
        QMetaObject::invokeMethod(button, "clicked");
    }
    // False both for an item that was never made and for one that exists but is hidden.
    static bool shown(QQuickItem* item) { return item && item->isVisible(); }

    // Declaration order matters: store is built from log, and members are destroyed in reverse, so
    // quick goes before the store its view was given.
    QStringList log;
    test::FakeMeetingStore store{log};
    test::QuickView quick;
    QQuickWindow& window = quick.window;
    QQuickItem* view = nullptr;
};

TEST_F(DetailView, TabsSwitchAndPointsShowTheirTextAsWritten)
{
    MeetingRecord ready = meeting("Plan", MeetingStatus::ready);
    ready.summary = MeetingSummary{};
    // The text looks like markup on purpose, and the point cites microphone-1, the id of the turn
    // that meeting() adds.
    ready.summary->overview = {MeetingInsight{QStringLiteral("o1"), QStringLiteral("<img src=\"http://example.invalid/x.png\">"),
                                              {QStringLiteral("microphone-1")}}};
    ready.notesRevision = kCurrentNotesRevision;
    show(ready);
    EXPECT_EQ(detail()->section(), QStringLiteral("summary"));
    EXPECT_TRUE(shown(find("notesTab")));
    EXPECT_TRUE(shown(find("overviewSection")));
    QQuickItem* point = find("pointText");
    ASSERT_TRUE(point);
    EXPECT_EQ(point->property("text").toString(), QStringLiteral("<img src=\"http://example.invalid/x.png\">"));
    // 0 is Qt::PlainText. With automatic detection the tag could be taken for rich text and its
    // image requested.
    EXPECT_EQ(point->property("textFormat").toInt(), 0) << "plain text";
    EXPECT_TRUE(shown(find("provenance")));

    click(find("transcriptTab"));
    EXPECT_EQ(detail()->section(), QStringLiteral("transcript"));
    EXPECT_FALSE(shown(find("notesTab")));
    click(find("summaryTab"));
    EXPECT_TRUE(shown(find("notesTab")));
}

// A meeting whose texts run to tens of thousands of characters: neither tab, nor the people,
// topics, actions and messages, lays out more of them than it can show.
TEST_F(DetailView, LongTextsAreDrawnCut)
{
    show(test::longTextMeeting());
    EXPECT_TRUE(shown(find("notesTab")));
    // Comparing with an empty list, rather than checking a count, makes a failure print the texts
    // that are too long.
    EXPECT_EQ(test::textsLongerThan(view, kDrawnTextLength + 200), QStringList());
    click(find("transcriptTab"));
    // Without this wait the length check could pass merely because the transcript has not been
    // made yet.
    ASSERT_TRUE(test::pumpUntil([&] { return find("transcriptView"); }));
    ASSERT_TRUE(quick.settle());
    EXPECT_EQ(test::textsLongerThan(view, kDrawnTextLength + 600), QStringList()) << "rich text: links and styles";
}

// Does not go through show(), which takes no extra property and clears store.calls: the call made
// on opening is part of what is checked here.
TEST_F(DetailView, OpensOnTheTranscriptWhenAsked)
{
    const MeetingRecord ready = meeting("Plan", MeetingStatus::ready);
    store.setRecords({ready});
    view = quick.show("import Korvel.Meetings.Detail\nMeetingDetailView { width: 420; showTranscriptInitially: true }",
                      {{"store", quick.object(&store)}, {"meetingId", meetingIDText(ready.id)}}, {420, 1200});
    ASSERT_TRUE(view);
    EXPECT_EQ(detail()->section(), QStringLiteral("transcript"));
    EXPECT_EQ(store.calls, QStringList{QStringLiteral("suggestTopicsIfNeeded Plan")});
}

TEST_F(DetailView, RenameDialogSavesTheNameAsTyped)
{
    show(meeting("Plan", MeetingStatus::ready));
    detail()->beginRename(QStringLiteral("speaker-1"));
    ASSERT_TRUE(test::pumpUntil([&] { return findInWindow("speakerNameField") && findInWindow("dialogAcceptButton"); }));
    ASSERT_TRUE(quick.settle());
    QQuickItem* field = findInWindow("speakerNameField");
    QQuickItem* save = findInWindow("dialogAcceptButton");
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("Ana"));
    for (const char* blank : {"", "   "}) {
        field->setProperty("text", QString::fromLatin1(blank));
        // Setting text from code does not emit textEdited, which a field sends only for user
        // edits, so it is sent by hand.
        QMetaObject::invokeMethod(field, "textEdited");
        EXPECT_FALSE(save->isEnabled()) << blank;
    }
    field->setProperty("text", QStringLiteral("  Ana Lima "));
    QMetaObject::invokeMethod(field, "textEdited");
    EXPECT_TRUE(save->isEnabled());
    click(save);
    // The two leading spaces and the trailing one reach the store: blank names are refused, but
    // others are not trimmed.
    EXPECT_EQ(store.calls, QStringList{QStringLiteral("renameSpeaker Plan speaker-1 [  Ana Lima ]")});
    EXPECT_TRUE(detail()->renameID().isEmpty());
}

// The speaker and topic dialogs are the rail's dark cards whatever the desktop's palette, and a
// long entry stays inside its field.
TEST_F(DetailView, DialogsAreDarkCardsThatKeepLongEntriesInTheirFields)
{
    show(meeting("Plan", MeetingStatus::ready));
    const auto openTopicDialog = [&] {
        click(find("topicsMenu"));
        QQuickItem* item = nullptr;
        ASSERT_TRUE(test::pumpUntil([&] { return (item = findInWindow("newTopicItem")) && item->isVisible(); }));
        QMetaObject::invokeMethod(item, "triggered");
    };
    const struct {
        const char* field;
        std::function<void()> open;
    } dialogs[] = {
        {"speakerNameField", [&] { detail()->beginRename(QStringLiteral("speaker-1")); }},
        {"newTopicField", openTopicDialog},
    };
    for (const auto& dialog : dialogs) {
        SCOPED_TRACE(dialog.field);
        dialog.open();
        // A failed ASSERT inside the lambda returns from the lambda only, so the test has to stop
        // itself here.
        ASSERT_FALSE(HasFatalFailure());
        QQuickItem* field = nullptr;
        ASSERT_TRUE(test::pumpUntil([&] { return (field = findInWindow(dialog.field)) && field->isVisible(); }));
        QMetaObject::invokeMethod(field, "forceActiveFocus");
        field->setProperty("text", QStringLiteral("Quarterly planning for the northern distribution partners and their suppliers"));
        // With the cursor at the end the field scrolls to the tail of the entry, so the earlier
        // words lie beyond its left edge, where they would show if they were not clipped.
        field->setProperty("cursorPosition", field->property("length"));
        // The dialog's fade: grabbed once the field and everything above it is opaque.
        ASSERT_TRUE(test::pumpUntil([&] {
            // opacity() is the item's own value, and what is drawn is the product along its
            // parents, so one ancestor still fading would dim the grabbed pixels.
            for (QQuickItem* item = field; item; item = item->parentItem()) {
                if (item->opacity() < 1)
                    return false;
            }
            return true;
        }));
        const QImage frame = window.grabWindow();
        // Scene coordinates are used directly as pixel positions in the frame, which holds at a
        // device pixel ratio of 1.
        const QRect area = field->mapRectToScene(QRectF(0, 0, field->width(), field->height())).toAlignedRect();
        const int middle = area.center().y();
        EXPECT_LT(QColor(frame.pixel(area.left() - 8, middle)).lightness(), 50) << "the card beside the field is dark";
        // Counts the pixels along the field's middle row that are lighter than 150 of 255. Dark
        // text on the dark card would give 0.
        int lightInField = 0;
        for (int x = area.left(); x <= area.right(); ++x)
            lightInField += QColor(frame.pixel(x, middle)).lightness() > 150;
        EXPECT_GT(lightInField, 3) << "light text in the field";
        // Two columns on either side, scanned over the field's full height because a stray letter
        // may miss the middle row. For a field spanning x 100 to 299 they are 88, 96, 303 and 311.
        for (int x : {area.left() - 12, area.left() - 4, area.right() + 4, area.right() + 12}) {
            for (int y = area.top(); y <= area.bottom(); ++y)
                ASSERT_LT(QColor(frame.pixel(x, y)).lightness(), 100) << "the entry runs out of its field at " << x << "," << y;
        }
        QMetaObject::invokeMethod(findInWindow("dialogCancelButton"), "clicked");
        // The next dialog opens only after this one is gone, as findInWindow takes the first match
        // and both use the name dialogCancelButton.
        EXPECT_TRUE(test::pumpUntil([&] {
            QQuickItem* shownField = findInWindow(dialog.field);
            return !shownField || !shownField->isVisible();
        }));
    }
    EXPECT_TRUE(store.calls.isEmpty()) << store.calls.join(", ").toStdString();
}

TEST_F(DetailView, PrepareNotesAndTheProcessingStrip)
{
    const MeetingRecord other = meeting("Other", MeetingStatus::recording);
    store.setRecords({other});
    // The first three values set up the store and the record, the last three are what the view
    // must show. The speaker model decides only the needsSpeakerModel rows: a recorded meeting can
    // be prepared without it.
    const struct {
        MeetingStatus status;
        bool speakerModelReady;
        bool anotherRecords;
        bool prepareShown;
        bool prepareEnabled;
        bool strip;
    } cases[] = {
        {MeetingStatus::recorded, false, false, true, true, false},
        {MeetingStatus::recorded, false, true, true, false, false},
        {MeetingStatus::failed, false, false, true, true, false},
        {MeetingStatus::needsSpeakerModel, false, false, false, false, false},
        {MeetingStatus::needsSpeakerModel, true, false, true, true, false},
        {MeetingStatus::summarizing, false, false, false, false, true},
        {MeetingStatus::ready, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        store.setModelState(MeetingSpeakerModelState{
            c.speakerModelReady ? MeetingSpeakerModelState::Kind::ready : MeetingSpeakerModelState::Kind::notInstalled, {}});
        store.setActive(c.anotherRecords ? std::optional(other.id) : std::nullopt);
        // Drops the "Plan" record of the previous case, which show() would otherwise keep beside
        // the new one.
        store.setRecords({other});
        show(meeting("Plan", c.status));
        const auto at = testing::Message() << "status " << int(c.status);
        EXPECT_EQ(shown(find("prepareNotesButton")), c.prepareShown) << at;
        if (c.prepareShown) {
            EXPECT_EQ(find("prepareNotesButton")->isEnabled(), c.prepareEnabled) << at;
        }
        EXPECT_EQ(shown(find("processingStrip")), c.strip) << at;
        // Clicked in every case, even when hidden or disabled, so the button has to exist and its
        // handler must itself refuse. With another meeting recording, the recorded case expects no
        // call at all.
        click(find("prepareNotesButton"));
        if (c.strip)
            click(find("stopProcessingButton"));
        const QStringList expected = c.prepareShown && c.prepareEnabled ? QStringList{QStringLiteral("process Plan")}
            : c.strip                                                   ? QStringList{QStringLiteral("cancelProcessing Plan")}
                                                                        : QStringList{};
        EXPECT_EQ(store.calls, expected) << at;
        EXPECT_EQ(shown(find("notesPending")), c.status != MeetingStatus::summarizing) << at;
        // The old view goes before the next case changes the store, so it cannot react to that
        // state or add calls.
        quick.item.reset();
        view = nullptr;
    }
}

TEST_F(DetailView, SuggestionChipFilesTheMeetingAndDeletionDisablesTheView)
{
    MeetingRecord ready = meeting("Plan", MeetingStatus::ready);
    // notesRevision is left at its default instead of kCurrentNotesRevision, and with a summary
    // present the update card is expected.
    ready.summary = MeetingSummary{};
    ready.suggestedCategories = QStringList{QStringLiteral("Hiring"), QStringLiteral("Roadmap")};
    show(ready);
    EXPECT_TRUE(shown(find("suggestedTopics")));
    EXPECT_TRUE(shown(find("notesUpdateCard")));
    // Index 1 is the second chip, "Roadmap", and only that topic is filed, not "Hiring" before it.
    click(find("suggestionChip", 1));
    EXPECT_EQ(store.calls, QStringList{QStringLiteral("setCategories Plan [Roadmap]")});
    store.calls.clear();
    click(find("keepNotesButton"));
    EXPECT_EQ(store.calls, QStringList{QStringLiteral("keepEarlierNotes Plan")});
    EXPECT_TRUE(shown(find("peopleSection")));
    EXPECT_EQ(find("shareText")->property("text").toString(), QStringLiteral("100%"));

    EXPECT_TRUE(view->isEnabled());
    store.setDeleting({ready.id});
    EXPECT_FALSE(view->isEnabled());
    // The tab is not disabled itself: in Qt Quick an item counts as disabled when an ancestor is.
    EXPECT_FALSE(find("summaryTab")->isEnabled());
    store.setDeleting({});
    EXPECT_TRUE(view->isEnabled());
}

} // namespace
} // namespace korvel

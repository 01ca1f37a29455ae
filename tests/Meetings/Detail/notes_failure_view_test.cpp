/*
 * Drives the notes card of the meeting detail view end to end: a store, analyzer and HTTP client
 * work against a loopback server scripted with bad answers, and the card is compared with the
 * record saved on disk. The constructor of NotesCardRun builds that chain, show() must succeed
 * before the lookup helpers have a view to search, and act() presses the button and waits for the
 * run to end. Each case fails once, then gets a good answer from the same server and tries again.
 */
#include "Meetings/Analysis/MeetingAnalysisPipeline.h"
#include "Meetings/Analysis/MeetingAnalyzer.h"
#include "Meetings/Detail/Common/MeetingNotesAvailability.h"
#include "Meetings/Model/MeetingRecord.h"
#include "Meetings/Repository/MeetingLibraryLayout.h"
#include "Meetings/Store/MeetingHub.h"
#include "Meetings/Store/MeetingStoreServices.h"
#include "Platform/LanguageModel/HttpLanguageModelClient.h"
#include "TestDoubles/RecordingLinkOpener.h"
#include "tests/Meetings/Transcript/QStringPrinting.h"
#include "tests/support/FakeSpeechFramework.h"
#include "tests/support/LoopbackModelServer.h"
#include "tests/support/QuickItems.h"
#include "tests/support/QuickView.h"
#include "tests/support/SystemMeetingStoreParts.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace korvel {
namespace {

using test::LoopbackModelServer;
using Reply = LoopbackModelServer::Reply;

// A meeting processed before, with a transcript and no notes.
MeetingRecord transcribedMeeting()
{
    MeetingRecord record;
    record.event.title = QStringLiteral("Pricing");
    record.startedAt = ReferenceDate{799'000'000};
    record.duration = 60;
    record.status = MeetingStatus::ready;
    record.speakers = {MeetingSpeaker{QStringLiteral("speaker-1"), QStringLiteral("Ann")}};
    // The text contains, word for word, the quote that pricingChunk() returns, and as the only
    // segment it is the one line that answer can refer to.
    record.transcript = {MeetingTranscriptSegment{QStringLiteral("system-1"), QStringLiteral("speaker-1"),
                                                  QStringLiteral("Prices go up in May for every plan."), 0, 5,
                                                  MeetingAudioTrack::system}};
    return record;
}

// The chunk answer of a server that works.
Json pricingChunk()
{
    // Json::array() makes the empty lists real arrays, which bare braces would not.
    return Json{{"topic", "Pricing"},
                {"points", Json::array({Json{{"text", "Prices rise in May."}, {"lines", {1}},
                                             {"quote", "Prices go up in May"}}})},
                {"decisions", Json::array()},
                {"actions", Json::array()}};
}

// The detail view over the application's meeting store, whose notes the language-model
// client asks of a loopback server that answers with `reply`.
struct NotesCardRun {
    explicit NotesCardRun(const Reply& reply)
    {
        server.script(test::kChat, {reply});
        // The client is given only a path, so the server's address reaches it through this file,
        // written before the client is built.
        test::writeFile(configuration, serializeJson(Json{{"endpoint", server.endpoint().toStdString()},
                                                          {"timeoutSeconds", 30}}));
        client = std::make_shared<HttpLanguageModelClient>(configuration);
        // The record goes to disk before the hub exists, because loading the library is how the
        // hub comes to know the meeting.
        QDir().mkpath(meetingFolderPath(library.path(), meeting.id));
        test::writeFile(meetingRecordPath(library.path(), meeting.id), encodeMeetingRecord(meeting));
        MeetingStoreParts parts = test::systemMeetingStoreParts(library.path());
        // Replaces the analyzer in the parts so that notes runs use the same client object as the
        // availability shown on the card.
        parts.analyzer = std::make_unique<MeetingAnalyzerService>(
            std::make_shared<MeetingAnalyzer>(std::make_shared<test::FakeSpeechFramework>(), client));
        store = std::make_unique<MeetingHub>(std::move(parts));
        availability = std::make_unique<LocalModelNotesAvailability>(*client, links, [] { return QStringLiteral("en_US"); });
    }
    // Destroys the view while the store and the availability object it was given are still alive.
    ~NotesCardRun() { quick.item.reset(); }

    // The model found answering and the library loaded, the view shows the meeting.
    bool show()
    {
        // On either failure view stays null, so the lookup helpers have nothing to search.
        if (client->freshState() != LanguageModelState::available
            || !test::pumpUntil([&] { return !store->list().isLoading(); }))
            return false;
        view = quick.show("import Korvel.Meetings.Detail\nMeetingDetailView { width: 420 }",
                          {{"store", quick.object(store.get())},
                           {"meetingId", meetingIDText(meeting.id)},
                           {"availability", quick.object(availability.get())}},
                          {420, 900});
        return view != nullptr;
    }

    QQuickItem* find(const char* name) const
    {
        const auto found = test::namedItems(view, QString::fromLatin1(name));
        return found.isEmpty() ? nullptr : found.front();
    }
    bool shown(const char* name) const
    {
        QQuickItem* item = find(name);
        return item && item->isVisible();
    }
    // A hidden or missing item reads as an empty string, so comparing a text also checks that the
    // item is on screen.
    QString text(const char* name) const { return shown(name) ? find(name)->property("text").toString() : QString(); }
    QString actionTitle() const
    {
        if (!shown("pendingActionButton"))
            return {};
        // Reads the item the button draws as its content, so the result is the displayed label.
        return find("pendingActionButton")->property("contentItem").value<QQuickItem*>()->property("text").toString();
    }
    // Clicks the card's action and waits for the notes run it starts to end.
    bool act()
    {
        QQuickItem* button = find("pendingActionButton");
        if (!button || !button->isVisible() || !button->isEnabled())
            return false;
        // Counted before the click. The meeting is already ready at this point, so waiting for
        // that status alone would end at once; one more chat request than before shows that the
        // run has begun.
        const qsizetype asked = server.requests(test::kChat).size();
        // Emits the signal directly, without a mouse event, which is why visibility and the
        // enabled state are checked by hand above.
        QMetaObject::invokeMethod(button, "clicked");
        return test::pumpUntil([&] {
            return server.requests(test::kChat).size() > asked && current().status == MeetingStatus::ready;
        });
    }
    MeetingRecord current() const
    {
        for (const MeetingRecord& record : store->list().records()) {
            if (record.id == meeting.id)
                return record;
        }
        // Reached when the library no longer lists the meeting; the caller then gets a default
        // record.
        return {};
    }
    // The record on disk once it is the one in the library.
    std::optional<MeetingRecord> saved() const
    {
        const auto read = [&]() -> std::optional<MeetingRecord> {
            try {
                return decodeMeetingRecord(test::readFile(meetingRecordPath(library.path(), meeting.id)));
            } catch (const std::exception&) {
                // A failed read or decode counts as no record yet, so the wait below keeps trying
                // instead of the exception ending the test.
                return std::nullopt;
            }
        };
        if (!test::pumpUntil([&] { return read() == current(); }))
            return std::nullopt;
        return read();
    }

    // Member order matters: configuration is built from folder, and destruction runs in reverse,
    // so availability goes before the links it refers to.
    test::TemporaryHome home;
    LoopbackModelServer server;
    QTemporaryDir folder;
    QString configuration = folder.filePath(QStringLiteral("language-model.json"));
    QTemporaryDir library;
    MeetingRecord meeting = transcribedMeeting();
    std::shared_ptr<HttpLanguageModelClient> client;
    std::unique_ptr<MeetingHub> store;
    RecordingLinkOpener links;
    std::unique_ptr<LocalModelNotesAvailability> availability;
    test::QuickView quick;
    QQuickItem* view = nullptr;
};

// A notes run that fails while the server still answers its probes: the card says so with
// the reason the meeting keeps, and "Try again" runs the notes again.
TEST(NotesRunFailure, TheCardShowsTheStoredReasonAndTryAgainWritesTheNotes)
{
    // The brackets balance, so the text is well-formed JSON and only its depth, ten levels past
    // the limit, can make it fail.
    const QByteArray deep = QByteArray(kMaxJsonDepth + 10, '[') + QByteArray(kMaxJsonDepth + 10, ']');
    const struct {
        const char* name;
        Reply reply;
    } cases[] = {
        {"the server dies mid-answer", Reply::dyingAfter(Reply::answer(pricingChunk()), 60)},
        {"malformed JSON", Reply::answerText("{\"topic\": \"Pri")},
        {"JSON nested too deep", Reply::answerText(deep)},
    };
    // One reason serves all the cases: the card does not tell a broken connection from an
    // unreadable answer.
    const QString reason = MeetingAnalysisPipeline::notesFailedReason();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new run per case has its own server, library and view, so no stored reason carries
        // over from the case before.
        NotesCardRun run(c.reply);
        ASSERT_TRUE(run.show()) << run.quick.warnings.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(run.text("pendingTitle"), QStringLiteral("Ready to write notes"));
        ASSERT_EQ(run.actionTitle(), QStringLiteral("Write notes"));

        ASSERT_TRUE(run.act());
        ASSERT_TRUE(run.saved());
        EXPECT_EQ(run.saved()->summaryUnavailableReason, reason);
        EXPECT_EQ(run.text("pendingTitle"), QStringLiteral("The notes couldn’t be written"));
        EXPECT_EQ(run.text("pendingDetail"), reason);
        ASSERT_EQ(run.actionTitle(), QStringLiteral("Try again"));

        // Only the server's script changes, so the retry goes through the same client, store and
        // view that saw the failure.
        run.server.script(test::kChat, {Reply::answer(pricingChunk())});
        ASSERT_TRUE(run.act());
        ASSERT_TRUE(run.saved());
        EXPECT_TRUE(run.saved()->summary.has_value());
        // Success has to clear the stored reason, and the pending card goes away with it.
        EXPECT_EQ(run.saved()->summaryUnavailableReason, std::nullopt);
        EXPECT_FALSE(run.shown("notesPending"));
        EXPECT_TRUE(run.shown("provenance")) << "the notes are shown";
        EXPECT_TRUE(run.quick.warnings.isEmpty()) << run.quick.warnings.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
} // namespace korvel

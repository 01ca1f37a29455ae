// The speaker-model download and topic suggestions.

#include "tests/Meetings/Store/ProcessingFixture.h"

#include <QSignalSpy>

using namespace korvel;
using namespace korvel::test;

namespace {

using A = MeetingModelAvailability;
using Phase = MeetingAnalysisProgress::Phase;
using SpeakerModelKind = MeetingSpeakerModelState::Kind;

// Checks what the processing part shows during a speaker-model download, and when it asks for
// topic suggestions and keeps them. The download tests start with an analyzer that says the
// speaker model still needs a download, then change its answers, because the state after an
// installation follows the next answer and not the installation itself. The topic tests count
// requests to tell a question asked from one left out. Replies are held back where a test has to
// act while one is outstanding, and settle lets released work arrive before the checks.
class DownloadTest : public ProcessingTest {
protected:
    // Text and progress as they stood at each change signal. No value means that no fraction is
    // known, which differs from a progress of 0.
    QList<std::pair<QString, std::optional<double>>> shown;

    void SetUp() override
    {
        // Set before the store is made, so its first question already gets this answer. The second
        // entry is the one the speaker model's state follows.
        setUpAnalyzer = [](FakeAnalyzer& analyzer) { analyzer.answer = {A::ready(), A::needsDownload(), std::nullopt}; };
        makeStore();
        QObject::connect(&store->processing(), &MeetingProcessing::modelDownloadProgressChanged, store.get(),
                         [this] { shown.append({store->processing().modelDownloadText(), store->processing().modelDownloadProgress()}); });
    }
};

TEST_F(DownloadTest, OneDownloadShowsItsStepsThenTheAvailability)
{
    ASSERT_EQ(store->processing().speakerModelState().kind, SpeakerModelKind::notInstalled);
    // An older failure, put here to show that starting a download clears it.
    store->recording().setErrorMessage(QStringLiteral("Earlier failure"));
    availability->holdInstall = true;
    availability->installReports = {{Phase::downloadingSpeech, std::nullopt},
                                    {Phase::downloadingSpeakers, 0},
                                    {Phase::downloadingSpeakers, 0.5}};
    // The installation is held, so the second call comes while the first is still busy and starts
    // nothing: one installation is listed, not two.
    store->processing().downloadSpeakerModel();
    store->processing().downloadSpeakerModel();
    settle();
    EXPECT_EQ(availability->installed, QStringList{QStringLiteral("en_US")});
    EXPECT_EQ(store->processing().speakerModelState().kind, SpeakerModelKind::downloading);
    EXPECT_FALSE(store->recording().errorMessage());

    // Changed before the release, because the availability is asked again once the installation
    // ends and that answer decides the final state.
    availability->answer = {A::ready(), A::ready(), std::nullopt};
    availability->releaseInstall();
    settle();
    // The first entry appears before any report from the installation; the other three match its
    // reports in order, so 0.5 for the speakers becomes "Downloading speaker model" with 0.5. The
    // end of the download adds no entry.
    const QList<std::pair<QString, std::optional<double>>> expected = {
        {QStringLiteral("Preparing meeting models"), std::nullopt},
        {QStringLiteral("Downloading speech language"), std::nullopt},
        {QStringLiteral("Downloading speaker model"), 0.0},
        {QStringLiteral("Downloading speaker model"), 0.5},
    };
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(store->processing().speakerModelState().kind, SpeakerModelKind::ready);

    store->processing().downloadSpeakerModel(); // ready: nothing starts
    settle();
    EXPECT_EQ(availability->installed.size(), 1);
}

TEST_F(DownloadTest, AFailedDownloadSaysWhyAndTheNextCallStartsOver)
{
    const QString why = QStringLiteral("The speaker model could not be verified. Please download it again.");
    availability->installError = std::make_exception_ptr(KorvelError(why));
    store->processing().downloadSpeakerModel();
    settle();
    // The error's own text becomes the failed state's reason, and the recording's failure text
    // stays empty.
    EXPECT_EQ(store->processing().speakerModelState(), MeetingSpeakerModelState::failed(why));
    EXPECT_FALSE(store->recording().errorMessage());

    availability->installError.reset();
    store->processing().downloadSpeakerModel();
    settle();
    // The failed attempt is listed too, so two entries mean that the second call did install
    // again.
    EXPECT_EQ(availability->installed.size(), 2);
    EXPECT_EQ(store->processing().speakerModelState().kind, SpeakerModelKind::notInstalled); // what the availability still says
}

TEST_F(DownloadTest, ALanguageChangeWhileTheAvailabilityIsAskedAppliesTheNewLanguage)
{
    availability->hold = true;
    // Switches the language at the end of the installation, before the availability question that
    // follows it.
    availability->onInstalled = [this] { store->processing().configure(QStringLiteral("de_DE")); };
    store->processing().downloadSpeakerModel();
    settle();
    // The installation was for the old language; the availability is asked for the new one.
    EXPECT_EQ(availability->installed, QStringList{QStringLiteral("en_US")});
    ASSERT_EQ(availability->asked.last(), QStringLiteral("de_DE"));
    // Marks where the questions asked so far end; those after it belong to the next language.
    const size_t asked = availability->held.size();

    store->processing().configure(QStringLiteral("fr_FR")); // while the download's question is out
    settle();
    // Held questions take the answer that is set when they are released. If this outdated one were
    // applied, the state would no longer be downloading.
    availability->answer = {A::unavailable(QStringLiteral("stale")), A::ready(), std::nullopt};
    for (size_t i = 0; i < asked; ++i)
        availability->held[i]();
    settle();
    EXPECT_EQ(store->processing().speakerModelState().kind, SpeakerModelKind::downloading);
    EXPECT_EQ(availability->asked.last(), QStringLiteral("fr_FR"));

    availability->answer = {A::ready(), A::ready(), std::nullopt};
    // The size is read again on each pass, so a question added while these are answered is
    // answered as well.
    for (size_t i = asked; i < availability->held.size(); ++i)
        availability->held[i]();
    settle();
    EXPECT_EQ(store->processing().speakerModelState().kind, SpeakerModelKind::ready);
}

// MARK: topic suggestions

TEST_F(ProcessingTest, TopicSuggestionsTakeTheLibrarysSpellingAndStoreWhatTheModelSaid)
{
    MeetingRecord tagged = ready(QStringLiteral("Tagged"), notes(QStringLiteral("x")), 0);
    // These categories supply the library's spelling for the suggestions below.
    tagged.categories = {QStringLiteral("Budget"), QStringLiteral("Café")};
    // An empty list counts as an answer already given, so this meeting is not asked about again.
    tagged.suggestedCategories = QStringList{};
    const MeetingRecord spelled = ready(QStringLiteral("Spelled"), notes(QStringLiteral("Money")), 5);
    const MeetingRecord empty = ready(QStringLiteral("Empty"), notes(QStringLiteral("Money")), 10);
    const MeetingRecord unavailable = ready(QStringLiteral("Unavailable"), notes(QStringLiteral("Money")), 15);
    seed({tagged, spelled, empty, unavailable});
    makeStore();

    // Matching ignores case and accents: "budget" becomes "Budget" and "cafe" becomes "Café".
    // "Hiring" matches nothing in the library and is kept as the model wrote it.
    availability->topics = QStringList{QStringLiteral("budget"), QStringLiteral("cafe"), QStringLiteral("Hiring")};
    store->processing().suggestTopicsIfNeeded(spelled.id);
    settle();
    EXPECT_EQ(current(spelled.id).suggestedCategories,
              (QStringList{QStringLiteral("Budget"), QStringLiteral("Café"), QStringLiteral("Hiring")}));
    EXPECT_EQ(saved(spelled.id).suggestedCategories, current(spelled.id).suggestedCategories);

    availability->topics = QStringList{};
    store->processing().suggestTopicsIfNeeded(empty.id);
    settle();
    EXPECT_EQ(current(empty.id).suggestedCategories, QStringList{});

    // No list at all means that the model gave no answer. Nothing is stored then, so a later call
    // may ask again.
    availability->topics.reset();
    store->processing().suggestTopicsIfNeeded(unavailable.id);
    settle();
    EXPECT_FALSE(current(unavailable.id).suggestedCategories);

    // Counted from here: the meetings with a stored list, even an empty one, add no request, and
    // the one without adds exactly one.
    const int requests = availability->topicRequests;
    store->processing().suggestTopicsIfNeeded(empty.id);       // asked once, answered with an empty list
    store->processing().suggestTopicsIfNeeded(tagged.id);      // has its list
    settle();
    EXPECT_EQ(availability->topicRequests, requests);
    store->processing().suggestTopicsIfNeeded(unavailable.id); // asked again
    settle();
    EXPECT_EQ(availability->topicRequests, requests + 1);
}

TEST_F(ProcessingTest, OneTopicRequestAtATimeAndNoneDuringAnAnalysis)
{
    const MeetingRecord a = ready(QStringLiteral("A"), notes(QStringLiteral("x")), 0);
    const MeetingRecord b = ready(QStringLiteral("B"), notes(QStringLiteral("y")), 5);
    const MeetingRecord running = recorded(QStringLiteral("Running"), 10);
    seed({a, b, running});
    setUpAnalyzer = [](FakeAnalyzer& analyzer) { analyzer.holdRuns = true; };
    makeStore();
    store->processing().suggestTopicsIfNeeded(a.id);
    // The third meeting's run is still held, and a request made during an analysis is left out.
    EXPECT_EQ(availability->topicRequests, 0);
    // The run ends without notes, so its end asks for no topics and the count below starts from
    // zero.
    availability->finish(availability->pendingRun(), success(result(QStringLiteral("Hi"), std::nullopt)));
    settle();

    availability->holdTopics = true;
    store->processing().suggestTopicsIfNeeded(a.id);
    // The first request is still out, so this one is dropped and not queued: the second meeting
    // has no suggestions even after the first got its answer.
    store->processing().suggestTopicsIfNeeded(b.id);
    EXPECT_EQ(availability->topicRequests, 1);
    availability->topics = QStringList{QStringLiteral("Plans")};
    availability->heldTopics.front()();
    settle();
    EXPECT_EQ(current(a.id).suggestedCategories, QStringList{QStringLiteral("Plans")});
    EXPECT_FALSE(current(b.id).suggestedCategories);
}

TEST_F(ProcessingTest, TheLastRunWithNewNotesAsksForTopicsOnceTheQueueIsEmpty)
{
    const MeetingRecord first = recorded(QStringLiteral("First"), 0);
    const MeetingRecord second = recorded(QStringLiteral("Second"), 5);
    seed({first, second});
    // Nothing is held, so both runs have ended with new notes by the time the checks start.
    setUpAnalyzer = [](FakeAnalyzer& analyzer) {
        analyzer.result = result(QStringLiteral("Hi"), notes(QStringLiteral("New")));
        analyzer.topics = QStringList{QStringLiteral("Roadmap")};
    };
    makeStore();
    // The first run ended while the second meeting still waited, so it asked for nothing; only the
    // second run found the queue empty.
    EXPECT_EQ(availability->topicRequests, 1);
    EXPECT_FALSE(current(first.id).suggestedCategories);
    EXPECT_EQ(current(second.id).suggestedCategories, QStringList{QStringLiteral("Roadmap")});
    store->processing().suggestTopicsIfNeeded(first.id); // the detail view asks later
    settle();
    EXPECT_EQ(current(first.id).suggestedCategories, QStringList{QStringLiteral("Roadmap")});
}

} // namespace

/*
 * Checks the meeting settings page through its model: five stored switches, the scheduler's
 * message and the learned spellings, then the row that reports on the language model. The page
 * tests share a fixture in which preferences and model sit on one settings file, so a change made
 * on one side can be read back on the other. The language-model tests run the HTTP client against
 * ports on this computer. Their scheduler moves only when a test advances it, whereas replies come
 * in through the event loop and have to be waited for.
 */
#include "Meetings/Views/MeetingIntelligenceSettingsModel.h"
#include "Meetings/Views/MeetingSettingsModel.h"
#include "Meetings/Recording/MeetingRecordingPreferences.h"
#include "Platform/JsonFileUserDefaults.h"
#include "Platform/LanguageModel/HttpLanguageModelClient.h"
#include "tests/support/FakeMeetingStore.h"
#include "tests/support/LoopbackModelServer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalBlocker>
#include <QSignalSpy>

namespace korvel {
namespace {

// The page's model over a real settings file in a temporary home.
class SettingsPage : public ::testing::Test {
protected:
    QString path() const { return home.configHome() + QStringLiteral("/korvel/settings.json"); }
    QVariantMap row(int index) const { return settings->switches().at(index).toMap(); }
    // Reads the corrected spellings in the order of the rows, so comparing the list also checks
    // the sorting.
    QStringList shownTerms() const
    {
        QStringList terms;
        for (const QVariantMap& row : settings->vocabularyRows()->rows())
            terms << row.value(QStringLiteral("term")).toString();
        return terms;
    }
    // Starts from an empty vocabulary instead of the stored one, so the given list, duplicates
    // included, is everything this object saves. The list runs from oldest to newest.
    void store(const QList<MeetingVocabulary::Correction>& corrections)
    {
        MeetingVocabulary vocabulary;
        vocabulary.corrections = corrections;
        vocabulary.save(*defaults);
    }

    // The order of these members matters. Each initializer uses the ones above it: path() needs
    // the home, the preferences refer to the defaults, and the model gets a pointer to the
    // preferences. Destruction runs in reverse, so nothing is destroyed while a member below still
    // points to it.
    test::TemporaryHome home;
    std::unique_ptr<JsonFileUserDefaults> defaults = std::make_unique<JsonFileUserDefaults>(path());
    std::unique_ptr<MeetingRecordingPreferences> preferences =
        std::make_unique<MeetingRecordingPreferences>(*defaults);
    std::unique_ptr<MeetingSettingsModel> settings = [this] {
        auto model = std::make_unique<MeetingSettingsModel>();
        model->setPreferences(preferences.get());
        return model;
    }();
};

TEST_F(SettingsPage, EachSwitchIsStoredAtOnceUnderItsKeyAndReadBack)
{
    // The position in the table is the index of the switch on the page, so reordering the switches
    // means reordering this table. The fallback is what a switch shows before anything has been
    // stored.
    struct Expected {
        const char* key;
        bool fallback;
    };
    const Expected expected[] = {{"meetingAutomaticallyRecordJoinedMeetings", false},
                                 {"meetingOffersToRecordCalls", true},
                                 {"meetingStopsWhenCallEnds", true},
                                 {"meetingLiveTranscriptEnabled", true},
                                 {"meetingShareAttribution", true}};
    // An assertion, because the loop reads the rows by index and must not run on a shorter list.
    ASSERT_EQ(settings->switches().size(), 5);
    for (int i = 0; i < 5; ++i) {
        const QString key = QString::fromLatin1(expected[i].key);
        EXPECT_EQ(row(i).value(QStringLiteral("isOn")).toBool(), expected[i].fallback) << expected[i].key;
        // Each switch is set to the opposite of its fallback, so that the value read from the row
        // afterwards cannot be the default.
        settings->setSwitch(i, !expected[i].fallback);
        EXPECT_EQ(defaults->boolValue(key), !expected[i].fallback) << expected[i].key;
        EXPECT_EQ(row(i).value(QStringLiteral("isOn")).toBool(), !expected[i].fallback) << expected[i].key;
    }
    // The first two switches are also read through the preferences object, which shows that the
    // page changes the shared preferences and not just a copy of its own.
    EXPECT_TRUE(preferences->automaticallyRecordMeetings());
    EXPECT_FALSE(preferences->offersToRecordCalls());

    // The flush has to come before the second JsonFileUserDefaults is made. The assignment below
    // constructs the new object while the old one still exists, so anything written only on
    // destruction would come too late for a read during construction. Model and preferences go
    // first because they point into the old defaults.
    defaults->flush();
    settings.reset();
    preferences.reset();
    defaults = std::make_unique<JsonFileUserDefaults>(path());
    preferences = std::make_unique<MeetingRecordingPreferences>(*defaults);
    MeetingSettingsModel reopened;
    reopened.setPreferences(preferences.get());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(reopened.switches().at(i).toMap().value(QStringLiteral("isOn")).toBool(), !expected[i].fallback) << i;
}

TEST_F(SettingsPage, SchedulerLineFollowsTheController)
{
    // Only statusMessage() matters here. The other overrides exist because the interface asks for
    // them, and the two that take a callback drop it without calling it.
    struct Scheduler final : MeetingScheduledRecordingController {
        void start() override {}
        void stop() override {}
        std::optional<QString> statusMessage() const override { return message; }
        bool hasPendingStart(ReferenceDate) const override { return false; }
        void endDate(const MeetingEventContext&, QObject*, std::function<void(std::optional<ReferenceDate>)>) override {}
        void ongoingEvent(ReferenceDate, double, QObject*,
                          std::function<void(std::optional<std::pair<MeetingEventContext, ReferenceDate>>)>) override
        {
        }
        std::optional<QString> message;
    } scheduler;
    settings->setScheduler(&scheduler);
    // A missing message reaches the page as an empty string.
    EXPECT_EQ(settings->schedulerMessage(), QString());
    scheduler.message = QStringLiteral("Calendar access is needed to record scheduled meetings.");
    // Changing the field tells nobody; this signal is what the page has to react to.
    emit scheduler.statusMessageChanged();
    EXPECT_EQ(settings->schedulerMessage(), *scheduler.message);
}

TEST_F(SettingsPage, LearnedSpellingsFollowTheStoreNewestFirst)
{
    // Attached before the first change, so the row signals of both insertions are checked, and a
    // model that breaks the rules of QAbstractItemModel aborts the test.
    QAbstractItemModelTester tester(settings->vocabularyRows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(settings->vocabularyCount(), 0);
    EXPECT_EQ(settings->vocabularyRows()->count(), 0);

    // Learned elsewhere while the page is open.
    MeetingVocabulary learned = MeetingVocabulary::load(*defaults);
    // The first argument is what was heard, the second the spelling to use, which is the one the
    // rows show as their term.
    learned.learn(QStringLiteral("cooper netties"), QStringLiteral("Kubernetes"));
    learned.save(*defaults);
    EXPECT_EQ(settings->vocabularyCount(), 1);
    EXPECT_EQ(settings->vocabularyToggleTitle(), QStringLiteral("Show 1"));

    // The newer spelling is one row inserted on top; the shown one keeps its row.
    const QPersistentModelIndex kubernetes(settings->vocabularyRows()->index(0));
    // A reset would leave the persistent index invalid, with row -1. Expecting row 1 and no resets
    // shows that the new row was really inserted above the old one. The rows exist while the list
    // is still folded, since toggleVocabulary() comes later.
    QSignalSpy resets(settings->vocabularyRows(), &QAbstractItemModel::modelReset);
    learned.learn(QStringLiteral("post gress"), QStringLiteral("Postgres"));
    learned.save(*defaults);
    EXPECT_EQ(kubernetes.row(), 1);
    EXPECT_EQ(resets.count(), 0);
    settings->toggleVocabulary();
    EXPECT_EQ(settings->vocabularyToggleTitle(), QStringLiteral("Hide"));
    EXPECT_EQ(shownTerms(), (QStringList{QStringLiteral("Postgres"), QStringLiteral("Kubernetes")}));
}

TEST_F(SettingsPage, ForgetRemovesEveryCopyAndKeepsWhatWasLearnedMeanwhile)
{
    const MeetingVocabulary::Correction fix{QStringLiteral("jon"), QStringLiteral("Jón")};
    const MeetingVocabulary::Correction other{QStringLiteral("anya"), QStringLiteral("Anja")};
    store({fix, other, fix});
    // Equal corrections are not merged: the two copies of fix count as separate rows.
    ASSERT_EQ(settings->vocabularyCount(), 3);

    // Stored without the page hearing of it: the page's list is out of date.
    const MeetingVocabulary::Correction meanwhile{QStringLiteral("k8s"), QStringLiteral("Kubernetes")};
    {
        // Blocks the signals of the defaults until the end of this scope. The fourth correction is
        // therefore stored, but the page still holds three rows.
        const QSignalBlocker quiet(defaults.get());
        store({fix, other, fix, meanwhile});
    }
    // Row 0 has to be looked up in the list on display. In the stored list the newest entry is by
    // now the one learned meanwhile, so applying the index there would remove the wrong spelling.
    settings->forget(0); // the newest shown row: the second copy of `fix`

    const MeetingVocabulary saved = MeetingVocabulary::load(*defaults);
    // Taking fix out of {fix, other, fix, meanwhile} by value leaves {other, meanwhile}. Saving
    // the page's own outdated list would have lost the last one. The rows then show the same two
    // in reverse, newest first.
    EXPECT_EQ(saved.corrections, (QList<MeetingVocabulary::Correction>{other, meanwhile}));
    EXPECT_EQ(shownTerms(), (QStringList{QStringLiteral("Kubernetes"), QStringLiteral("Anja")}));
    EXPECT_EQ(settings->vocabularyToggleTitle(), QStringLiteral("Show 2"));
}

TEST(MeetingIntelligenceSettings, RowsPerState)
{
    using T = MeetingIntelligenceRow::Trailing;
    EXPECT_EQ(meetingIntelligenceRow(MeetingIntelligence::available).trailing, T::checkmark);
    EXPECT_EQ(meetingIntelligenceRow(MeetingIntelligence::notEnabled).trailing, T::openSettings);
    // In these states the row can only explain, so it gets neither the checkmark nor the button.
    for (auto state : {MeetingIntelligence::modelNotReady, MeetingIntelligence::deviceNotEligible,
                       MeetingIntelligence::unsupportedLanguage, MeetingIntelligence::unavailable})
        EXPECT_EQ(meetingIntelligenceRow(state).trailing, T::none);
    // The second argument is the address that was tried. It appears in the text if given, and the
    // last expectation covers the wording without it.
    const QString unavailable = meetingIntelligenceRow(MeetingIntelligence::unavailable, u"http://127.0.0.1:9/v1"_qs).detail;
    const QString noModel = meetingIntelligenceRow(MeetingIntelligence::noModel, u"http://127.0.0.1:9/v1"_qs).detail;
    const QString language = meetingIntelligenceRow(MeetingIntelligence::unsupportedLanguage).detail;
    EXPECT_EQ(unavailable, u"Notes need a language-model server that you run, such as llama.cpp’s server or Ollama. No "
                           "server answered at http://127.0.0.1:9/v1, the address set in "
                           "~/.config/korvel/language-model.json. See “Meeting notes” in Korvel’s README. Recordings "
                           "and transcripts still work."_qs);
    EXPECT_EQ(noModel, u"A language-model server answers at http://127.0.0.1:9/v1, the address set in "
                       "~/.config/korvel/language-model.json, but it offers no model, or not the one that file names. "
                       "Load a model in the server for notes. See “Meeting notes” in Korvel’s README. Recordings and "
                       "transcripts still work."_qs);
    EXPECT_EQ(language, u"The language model can’t write notes in the meetings’ language. Recordings and transcripts "
                        "still work."_qs);
    EXPECT_TRUE(meetingIntelligenceRow(MeetingIntelligence::unavailable).detail.contains(
        u"No server answered at the address set in ~/.config/korvel/language-model.json."_qs))
        << "before the first look there is no address to name";
}

// A closed port and a server that lists no model read apart, each naming the address tried.
TEST(MeetingIntelligenceSettings, TellsANoServerFromAServerWithoutAModel)
{
    using Reply = test::LoopbackModelServer::Reply;
    test::LoopbackModelServer server;
    // An empty data array means that the server answers but offers no model, which must not read
    // like a server that is missing.
    server.script("/v1/models", {Reply::json(Json{{"data", Json::array()}})});
    // Nothing listens on this port, so the connection fails and no reply arrives.
    const QString closed = u"http://127.0.0.1:%1/v1"_qs.arg(test::LoopbackModelServer::unusedPort());
    const struct {
        QString endpoint;
        MeetingIntelligence state;
        QString says;
    } cases[] = {
        {closed, MeetingIntelligence::unavailable, u"No server answered at "_qs + closed},
        {server.endpoint(), MeetingIntelligence::noModel, u"A language-model server answers at "_qs + server.endpoint()},
    };
    for (const auto& c : cases) {
        QTemporaryDir folder;
        const QString configuration = folder.filePath(QStringLiteral("language-model.json"));
        // The client learns the address from this file, so each case writes its own in a fresh
        // folder.
        test::writeFile(configuration, serializeJson(Json{{"endpoint", c.endpoint.toStdString()}}));
        ManualClock clock;
        ManualScheduler scheduler(clock);
        MeetingIntelligenceSettingsModel row(std::make_shared<HttpLanguageModelClient>(configuration, clock),
                                             [] { return true; }, scheduler);
        row.shown();
        // The reply arrives through the event loop, so the test keeps it running until state and
        // text both fit. Checking right after shown() would be too early.
        ASSERT_TRUE(test::pumpUntil([&] { return row.state() == c.state && row.detailText().contains(c.says); }))
            << row.detailText().toStdString();
        // The text names the usual place of the file, even though this test keeps its
        // configuration in a temporary folder.
        EXPECT_TRUE(row.detailText().contains(u"~/.config/korvel/language-model.json"_qs));
        row.hidden();
    }
}

TEST(MeetingIntelligenceSettings, TurnsFromGettingReadyToOnAtTheNextTick)
{
    using Reply = test::LoopbackModelServer::Reply;
    test::LoopbackModelServer server;
    // Status 503 with this body is a server that is up but still loading its model, which the row
    // reports as getting ready, not as unavailable.
    server.script("/health", {Reply::json(Json{{"status", "loading model"}}, 503)});
    QTemporaryDir folder;
    const QString configuration = folder.filePath(QStringLiteral("language-model.json"));
    test::writeFile(configuration, serializeJson(Json{{"endpoint", server.endpoint().toStdString()}}));
    ManualClock clock;
    ManualScheduler scheduler(clock);
    int opened = 0;
    // The callback counts its calls and returns true, since ++opened is at least 1. The count is
    // checked at the end.
    MeetingIntelligenceSettingsModel row(std::make_shared<HttpLanguageModelClient>(configuration, clock),
                                         [&] { return ++opened > 0; }, scheduler);
    QStringList log;
    test::FakeMeetingStore store(log);
    row.setStore(&store);

    row.shown();
    ASSERT_TRUE(test::pumpUntil([&] { return row.state() == MeetingIntelligence::modelNotReady; }));
    EXPECT_EQ(row.detailText(), QStringLiteral("Getting ready. Notes can be written once it finishes setting up."));
    EXPECT_EQ(row.trailing(), QStringLiteral("none"));

    // The new answer changes nothing by itself. The row asks again once the scheduler has advanced
    // by one tick, and the reply then has to be pumped in as before.
    server.script("/health", {Reply::json(Json{{"status", "ok"}})});
    scheduler.advance(MeetingIntelligenceSettingsModel::kTick);
    ASSERT_TRUE(test::pumpUntil([&] { return row.state() == MeetingIntelligence::available; }));
    EXPECT_EQ(row.detailText(), QStringLiteral("On. Notes, suggested topics and name fixes are written on this computer."));
    EXPECT_EQ(row.trailing(), QStringLiteral("checkmark"));

    // Hidden, the row asks no more.
    row.hidden();
    // A tick left pending here would make a hidden row go on asking the server.
    EXPECT_EQ(scheduler.pendingCount(), 0);
    row.openSettings();
    // Exactly one call also shows that neither showing the row nor the tick opened the settings.
    EXPECT_EQ(opened, 1);
}

} // namespace
} // namespace korvel

/*
 * Checks that preparing meetings through the cache changes the cost of retrieval but not its
 * result. Answers from cached records are compared with those from the plain records, then single
 * edits must lead to a fresh preparation while equal contents are reused. Reuse is shown in two
 * ways: the same prepared object comes back, or the identifier's call count stands still. Each
 * call to prepared also decides what the cache holds afterwards, so the order of calls in the last
 * test is part of what it checks.
 */
#include "Core/Cancellation.h"
#include "Meetings/Questions/MeetingPassageCache.h"
#include "Meetings/Questions/MeetingQuestionRetrieval.h"
#include "tests/Meetings/Questions/FakeLanguageIdentifier.h"
#include "tests/Meetings/Questions/QuestionFixtures.h"
#include "tests/Meetings/Transcript/QStringPrinting.h"

#include <gtest/gtest.h>

#include <functional>

using namespace korvel;

namespace {

using korvel::test::kOtherMeetingID;
constexpr const char* kEmptyMeetingID = "11111111-2222-4333-8444-555555555555";

// The same records as new lists that share no data with the fixtures, as after a reload.
MeetingRecord readAnew(const MeetingRecord& record)
{
    // Copied Qt lists share their data until one is changed, so a plain copy could pass by sharing
    // alone. The round trip through the encoded form leaves only equal contents to compare.
    return decodeMeetingRecord(encodeMeetingRecord(record));
}

} // namespace

TEST(MeetingPassageCache, AnswersAsWithoutIt)
{
    // The second meeting has the contents of the first under another id and title, and the empty
    // one has the title of the first, so mixing up records would change the passages.
    const QList<MeetingRecord> records{test::pricingMeeting(),
                                       test::pricingMeeting(kOtherMeetingID, "Quarterly planning", 2000),
                                       test::emptyMeeting(kEmptyMeetingID, "Zephyr sync", 0)};
    const auto languages = std::make_shared<test::FakeLanguageIdentifier>();
    MeetingPassageCache cache(languages);
    const char* questions[] = {"What about Zephyr?", "Which prices?", "What did we agree on prices?", "budgets",
                               "Ben", "Who sends the memo by Friday?", "quarterly", "What is it?"};
    // Asked twice: the first round fills the cache, the second answers from it alone.
    for (int round = 0; round < 2; ++round) {
        for (const char* text : questions) {
            const QString question = QString::fromUtf8(text);
            EXPECT_EQ(MeetingQuestionRetrieval::passages(question, cache.prepared(records), 12),
                      MeetingQuestionRetrieval::passages(question, records, 12, *languages))
                << text << " in round " << round;
        }
    }
}

TEST(MeetingPassageCache, AnEditedRecordIsPreparedAgain)
{
    struct Edit {
        const char* what;
        std::function<void(MeetingRecord&)> apply;
    };
    // Each edit changes one thing that goes into a prepared record and leaves the meeting's id
    // alone, so a cache that looked only at the id would return the old record.
    const Edit edits[] = {
        {"transcript text", [](MeetingRecord& r) { r.transcript[2].text = u"Agreed, Bo sends the memo."_qs; }},
        {"segment start", [](MeetingRecord& r) { r.transcript[2].start = 21; }},
        {"speaker name", [](MeetingRecord& r) { r.speakers[1].name = u"Benedict"_qs; }},
        {"note point", [](MeetingRecord& r) { r.summary->overview[0].text = u"Prices fall."_qs; }},
        {"action owner", [](MeetingRecord& r) { r.summary->actionItems[0].owner = u"Bo"_qs; }},
        {"notes removed", [](MeetingRecord& r) { r.summary.reset(); }},
        {"title", [](MeetingRecord& r) { r.event.title = u"Pricing review"_qs; }},
        {"attendees", [](MeetingRecord& r) { r.event.attendees = {u"Bo Chen"_qs}; }},
        {"topics", [](MeetingRecord& r) { r.categories = {u"Finance"_qs}; }},
        {"start date", [](MeetingRecord& r) { r.startedAt = ReferenceDate{3000}; }},
    };
    const MeetingRecord original = test::pricingMeeting();
    test::FakeLanguageIdentifier languages;
    // Prepared without the cache, as the reference for what the cache must give.
    const MeetingPreparedRecord before = MeetingQuestionRetrieval::prepared(original, languages);
    for (const Edit& edit : edits) {
        MeetingPassageCache cache(std::make_shared<test::FakeLanguageIdentifier>());
        const auto kept = cache.prepared({original});
        ASSERT_EQ(*kept.front(), before) << edit.what;
        // Compares the entries themselves and not what they point to: a record prepared again with
        // equal contents would fail here.
        EXPECT_EQ(cache.prepared({readAnew(original)}).front(), kept.front())
            << edit.what << ": an equal record read anew is reused";

        MeetingRecord edited = original;
        edit.apply(edited);
        const MeetingPreparedRecord after = MeetingQuestionRetrieval::prepared(edited, languages);
        // Guards the table: if an edit left the prepared record as it was, the next check would
        // pass even with a stale entry.
        ASSERT_NE(after, before) << edit.what << " changes what is prepared";
        EXPECT_EQ(*cache.prepared({edited}).front(), after) << edit.what;
    }
}

TEST(MeetingPassageCache, KeepsOnlyTheRecordsOfTheLatestCall)
{
    const MeetingRecord pricing = test::pricingMeeting();
    const MeetingRecord other = test::pricingMeeting(kOtherMeetingID, "Quarterly planning", 2000);
    const auto languages = std::make_shared<test::FakeLanguageIdentifier>();
    MeetingPassageCache cache(languages);

    // A cancelled call gives nothing but keeps what it prepared before the cancellation.
    CancellationSource source;
    // Cancels during the first record's only identifier call. That record is still finished and
    // kept, and the second is never begun, hence the count of 1.
    languages->onIdentify = [&] { source.cancel(); };
    EXPECT_TRUE(cache.prepared({pricing, other}, source.token()).isEmpty());
    EXPECT_EQ(languages->calls(), 1);
    languages->onIdentify = nullptr;

    const auto both = cache.prepared({pricing, other});
    EXPECT_EQ(languages->calls(), 2) << "only the record the cancelled call did not reach is prepared";
    EXPECT_EQ(cache.size(), 2);

    const auto one = cache.prepared({other});
    EXPECT_EQ(cache.size(), 1) << "the record no longer given is dropped";
    // The entry for `other` survives the removal of its neighbour and is not prepared again.
    EXPECT_EQ(one.front(), both[1]);
    // An empty list is a call like the others and empties the cache, so `pricing` below costs the
    // third call.
    EXPECT_EQ(cache.prepared({}).size(), 0);
    EXPECT_EQ(cache.size(), 0);
    cache.prepared({pricing});
    EXPECT_EQ(languages->calls(), 3) << "a dropped record comes back prepared anew";
}

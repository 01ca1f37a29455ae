/*
 * Tests the search over meeting records: which hits a query yields and in what order, what each
 * hit carries, how filters and the limit act, and how snippets are cut. Most index tests build
 * records from the shared fixtures, put them into an index once, search it, and compare the hit
 * ids as an ordered list. Those expectations rest on the texts and item ids in the fixtures, so a
 * changed fixture text can move hits in several tests. The snippet tests call the cutting function
 * directly, without an index.
 */
#include "Meetings/Search/MeetingSearchIndex.h"
#include "SearchFixtures.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

using test::notesMeeting;
using test::searchMeeting;
using test::searchUuid;

// Goes through the same id function the hits are compared against, so the tests pin which items
// are found and not how an id is spelled. The kind has to be a raw value of the enum, because the
// optional is dereferenced unchecked. A meeting hit has no item, hence the empty default.
QString hitID(int meeting, const char* kind, const QString& item = {})
{
    return meetingSearchHitID(searchUuid(meeting), *enumFromRaw<MeetingSearchHitKind>(kind), item);
}

// Keeps the response's order and its repeats, so comparing two lists also checks the ranking and
// any id that comes twice.
QStringList ids(const MeetingSearchResponse& response)
{
    QStringList out;
    for (const MeetingSearchHit& hit : response.hits)
        out.append(hit.id);
    return out;
}

// An older meeting with notes and a newer one with only a transcript.
QList<MeetingRecord> twoMeetings()
{
    MeetingRecord plain = searchMeeting(2, QStringLiteral("Standup"), QStringLiteral("2026-03-11T09:00:00Z"));
    plain.transcript = {test::segment(QStringLiteral("microphone-1"), QStringLiteral("you"), QStringLiteral("Nothing new."), 1)};
    // The older meeting goes in first while the tests expect the newer one's hits first, so the
    // index has to do the ordering itself.
    return {notesMeeting(1), plain};
}

TEST(MeetingSearchIndex, EmptyQueryListsWhatEachScopeShows)
{
    const MeetingSearchIndex index(twoMeetings(), {});
    struct Case {
        QString query;
        MeetingSearchScope scope;
        QStringList expected;
    };
    const QStringList notesOfFirst{hitID(1, "note", QStringLiteral("o1")), hitID(1, "note", QStringLiteral("p1")),
                                   hitID(1, "decision", QStringLiteral("d1"))};
    // A query of nothing but whitespace must act like an empty one. In the transcript scope,
    // system-2 is expected twice: two segments share that id and each gives its own hit, so a hit
    // id is not unique within a response.
    const Case cases[] = {
        // The newer meeting has no notes, so its meeting document stands for it.
        {QString(), MeetingSearchScope::all,
         QStringList{hitID(2, "meeting")} + notesOfFirst + QStringList{hitID(1, "action", QStringLiteral("a1"))}},
        {QStringLiteral("  \n "), MeetingSearchScope::all,
         QStringList{hitID(2, "meeting")} + notesOfFirst + QStringList{hitID(1, "action", QStringLiteral("a1"))}},
        {QString(), MeetingSearchScope::notes, notesOfFirst},
        {QString(), MeetingSearchScope::actions, {hitID(1, "action", QStringLiteral("a1"))}},
        {QString(), MeetingSearchScope::transcript,
         {hitID(2, "transcript", QStringLiteral("microphone-1")), hitID(1, "transcript", QStringLiteral("microphone-1")),
          hitID(1, "transcript", QStringLiteral("system-1")), hitID(1, "transcript", QStringLiteral("system-2")),
          hitID(1, "transcript", QStringLiteral("system-2"))}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ids(index.search(c.query, c.scope, 200, {}, {}, {})), c.expected)
            << c.query.toStdString() << " " << rawValue(c.scope);
}

// Each term may be met by the item's own text or by the text of its meeting, and different terms
// may be met in different places. In "budget zephyr" the title supplies "zephyr" for all items of
// the meeting, so only those with "budget" remain.
TEST(MeetingSearchIndex, EveryTermMustOccurInTheItemOrTheMeetingText)
{
    const MeetingSearchIndex index(twoMeetings(), {});
    struct Case {
        QString query;
        QStringList expected;
    };
    const Case cases[] = {
        // "zephyr" is only in the title; "budget" picks the items.
        {QStringLiteral("budget zephyr"),
         {hitID(1, "note", QStringLiteral("p1")), hitID(1, "transcript", QStringLiteral("microphone-1")),
          hitID(1, "transcript", QStringLiteral("system-1"))}},
        // Capitals and accents fold away on both sides.
        {QStringLiteral("BÜDGET FLÄT"), {hitID(1, "note", QStringLiteral("p1")), hitID(1, "transcript", QStringLiteral("system-1"))}},
        // The owner and due text are part of an action item.
        {QStringLiteral("friday"), {hitID(1, "action", QStringLiteral("a1"))}},
        // A speaker's name is part of each of their segments; the default names are part of the meeting text.
        {QStringLiteral("okafor flat"), {hitID(1, "note", QStringLiteral("p1")), hitID(1, "transcript", QStringLiteral("system-1"))}},
        {QStringLiteral("speaker prices"),
         {hitID(1, "note", QStringLiteral("o1")), hitID(1, "decision", QStringLiteral("d1")),
          hitID(1, "transcript", QStringLiteral("system-2"))}},
        {QStringLiteral("pricing ana memo"), {hitID(1, "action", QStringLiteral("a1"))}},
        // A dismissed item is never found.
        {QStringLiteral("dropped"), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ids(index.search(c.query, MeetingSearchScope::all, 200, {}, {}, {})), c.expected) << c.query.toStdString();
}

TEST(MeetingSearchIndex, HitsCarryTheirItemsDetailsAndTimes)
{
    MeetingRecord record = notesMeeting(1);
    record.summary->actionItems += {test::action(QStringLiteral("a3"), QStringLiteral("Owner only"), QStringLiteral("Cleo")),
                                    test::action(QStringLiteral("a4"), QStringLiteral("Due only"), std::nullopt, QStringLiteral("Monday")),
                                    test::action(QStringLiteral("a5"), QStringLiteral("Neither"))};
    // Marks a5, the last one appended above, so this line has to follow the append. It is the one
    // case below that expects a completed action.
    record.summary->actionItems.last().isCompleted = true;
    const MeetingSearchIndex index({record}, {});
    const MeetingSearchResponse response = index.search({}, MeetingSearchScope::all, 200, {}, {}, {});
    // Keyed by id for lookup, which loses the order and would keep just the last of two hits with
    // one id. That does no harm here, as the notes, decisions and actions looked up below have
    // distinct ids.
    QHash<QString, MeetingSearchHit> hits;
    for (const MeetingSearchHit& hit : response.hits)
        hits.insert(hit.id, hit);

    struct Case {
        QString id;
        std::optional<QString> detail;
        std::optional<double> timestamp;
        std::optional<bool> isCompleted;
    };
    // Owner and due text are joined by a middle dot when both are there; one alone stands without
    // the dot, and neither gives no detail at all, not an empty string. Completion is set for
    // actions only, so notes and decisions expect no value, which differs from false.
    const Case cases[] = {
        {hitID(1, "action", QStringLiteral("a1")), QStringLiteral("Ana \u00B7 Friday"), 4.0, false},
        {hitID(1, "action", QStringLiteral("a3")), QStringLiteral("Cleo"), std::nullopt, false},
        {hitID(1, "action", QStringLiteral("a4")), QStringLiteral("Monday"), std::nullopt, false},
        {hitID(1, "action", QStringLiteral("a5")), std::nullopt, std::nullopt, true},
        // The earliest start of a repeated segment id; a missing id is skipped.
        {hitID(1, "note", QStringLiteral("o1")), std::nullopt, 3.0, std::nullopt},
        {hitID(1, "note", QStringLiteral("p1")), std::nullopt, 9.0, std::nullopt},
        {hitID(1, "decision", QStringLiteral("d1")), std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // Has to stop the test on a missing id: the lookup with [] below would otherwise insert a
        // default hit and compare against that.
        ASSERT_TRUE(hits.contains(c.id)) << c.id.toStdString();
        const MeetingSearchHit& hit = hits[c.id];
        EXPECT_EQ(hit.detail, c.detail) << c.id.toStdString();
        EXPECT_EQ(hit.timestamp, c.timestamp) << c.id.toStdString();
        EXPECT_EQ(hit.isCompleted, c.isCompleted) << c.id.toStdString();
        EXPECT_EQ(hit.meetingTitle, QStringLiteral("Zephyr sync"));
        EXPECT_EQ(hit.startedAt, record.startedAt.toDateTime());
    }
    EXPECT_FALSE(hits.contains(hitID(1, "action", QStringLiteral("a2"))));

    // With no match, value(0) gives a default hit, so the expectations below fail instead of
    // reading past the end. For a segment the detail is its speaker's name, and the target and the
    // segment list both name the segment itself.
    const MeetingSearchHit segment =
        index.search(QStringLiteral("flat"), MeetingSearchScope::transcript, 200, {}, {}, {}).hits.value(0);
    EXPECT_EQ(segment.detail, QStringLiteral("Ben Okafor"));
    EXPECT_EQ(segment.targetID, QStringLiteral("system-1"));
    EXPECT_EQ(segment.segmentIDs, QStringList{QStringLiteral("system-1")});
    EXPECT_EQ(segment.timestamp, 9.0);
    EXPECT_EQ(meetingDocumentHit(record).detail, QStringLiteral("Ana Lima"));
    // An action's hit built directly from the record must equal the one a search with an empty
    // query returns, so a change to either way of building it has to be made in both.
    EXPECT_EQ(meetingActionHit(record, record.summary->actionItems[0]), hits[hitID(1, "action", QStringLiteral("a1"))]);
}

// Five meetings with 100 matching segments each make 500 hits. The title has no "alpha", so no
// meeting document adds to that number.
TEST(MeetingSearchIndex, TheLimitCapsHitsButNotCountsOrDates)
{
    QList<MeetingRecord> records;
    for (int m = 0; m < 5; ++m) {
        // The days run from 1 to 5 January, so the last record is the newest. The fixed zero
        // before the day allows only one digit.
        MeetingRecord record = searchMeeting(m, QStringLiteral("Review"), QStringLiteral("2026-01-0%1T10:00:00Z").arg(m + 1));
        for (int s = 0; s < 100; ++s)
            record.transcript.append(test::segment(QStringLiteral("system-%1").arg(s), QStringLiteral("speaker-1"),
                                                   QStringLiteral("alpha %1").arg(s), s));
        records.append(record);
    }
    const MeetingSearchIndex index(records, {});
    const MeetingSearchResponse response = index.search(QStringLiteral("alpha"), MeetingSearchScope::all, 200, {}, {}, {});
    EXPECT_EQ(response.hits.size(), 200);
    EXPECT_EQ(response.totalHitCount, 500);
    // The 200 returned hits could all come from two meetings of 100 segments, yet the dates must
    // cover all five.
    ASSERT_EQ(response.matchingMeetingDates.size(), 5);
    for (const MeetingRecord& record : records)
        EXPECT_EQ(response.matchingMeetingDates.value(record.id), record.startedAt.toDateTime());
    // Newest meeting first.
    EXPECT_EQ(response.hits.first().meetingID, records.last().id);
}

// The start time decides first, newest on top, and the id only breaks a tie: 9 and 3 start
// together and come out as 3, 9, while 1 stays last because it is a year older.
TEST(MeetingSearchIndex, MeetingsStartingTogetherFollowTheirIds)
{
    const QString start = QStringLiteral("2026-02-02T08:00:00Z");
    const MeetingSearchIndex index({searchMeeting(9, QStringLiteral("B"), start), searchMeeting(3, QStringLiteral("A"), start),
                                    searchMeeting(1, QStringLiteral("Old"), QStringLiteral("2025-02-02T08:00:00Z"))},
                                   {});
    EXPECT_EQ(ids(index.search({}, MeetingSearchScope::all, 200, {}, {}, {})),
              (QStringList{hitID(3, "meeting"), hitID(9, "meeting"), hitID(1, "meeting")}));
}

TEST(MeetingSearchIndex, FiltersByDayTopicAndPerson)
{
    MeetingRecord other = searchMeeting(2, QStringLiteral("Zephyr retro"), QStringLiteral("2026-03-12T09:00:00Z"));
    other.categories = {QStringLiteral("  pricing ")};
    other.transcript = {test::segment(QStringLiteral("system-1"), QStringLiteral("speaker-1"), QStringLiteral("Budget later."), 1)};
    MeetingRecord first = notesMeeting(1);
    first.summary->actionItems.append(test::action(QStringLiteral("a3"), QStringLiteral("Draft budget"), QStringLiteral("Ben Okafor")));
    const MeetingSearchIndex index({first, other}, {});
    // The query stays "budget" and the scope stays wide, so a difference between the results comes
    // from the filters alone.
    const auto search = [&](std::optional<MeetingSearchInterval> interval, std::optional<QString> category,
                            std::optional<QString> person) {
        return ids(index.search(QStringLiteral("budget"), MeetingSearchScope::all, 200, interval, category, person));
    };
    // The text ends in Z, so the day's bounds are in UTC and don't shift with the time zone of the
    // machine.
    const QDateTime day = QDateTime::fromString(QStringLiteral("2026-03-12T00:00:00Z"), Qt::ISODate);
    EXPECT_EQ(search(MeetingSearchInterval{day, day.addDays(1)}, {}, {}), QStringList{hitID(2, "transcript", QStringLiteral("system-1"))});
    // Spans 10 March 00:00:00 to 11 March 23:59:59, which leaves out the meeting of the 12th
    // although it has the same topic. The four hits are the note p1, the added action a3 and the
    // segments microphone-1 and system-1. The topic is matched without regard to case.
    EXPECT_EQ(search(MeetingSearchInterval{day.addDays(-2), day.addSecs(-1)}, QStringLiteral("PRICING"), {}).size(), 4);
    EXPECT_EQ(search({}, QStringLiteral("Other topic"), {}), QStringList{});
    // The person's own segments and action items only, but every matching note.
    EXPECT_EQ(search({}, {}, QStringLiteral("ben okafor")),
              (QStringList{hitID(1, "note", QStringLiteral("p1")), hitID(1, "action", QStringLiteral("a3")),
                           hitID(1, "transcript", QStringLiteral("system-1"))}));
    EXPECT_EQ(ids(index.search({}, MeetingSearchScope::actions, 200, {}, {}, QStringLiteral("Ben Okafor"))),
              QStringList{hitID(1, "action", QStringLiteral("a3"))});
    // Here a3 is expected too, though its owner is Ben Okafor, and a1's owner reads just "Ana".
    // The person filter is therefore more than a comparison with the owner's full name.
    EXPECT_EQ(ids(index.search({}, MeetingSearchScope::actions, 200, {}, {}, QStringLiteral("Ana Lima"))),
              (QStringList{hitID(1, "action", QStringLiteral("a1")), hitID(1, "action", QStringLiteral("a3"))}));
}

// Topics are trimmed, blank ones dropped, and spellings that differ only in case or accents listed
// once, here as "Café". Numbers inside a name sort by value, so "item 9" comes before "item 10".
// Among people, a mail address made of a person's names counts as that person.
TEST(MeetingSearchIndex, TopicsAndPeopleAreListedOncePerFoldedForm)
{
    MeetingRecord first = notesMeeting(1, QStringLiteral("2026-03-10T09:00:00Z"));
    first.categories = {QStringLiteral(" Café "), QStringLiteral("item 10"), QStringLiteral("  ")};
    MeetingRecord second = searchMeeting(2, QStringLiteral("Later"), QStringLiteral("2026-03-12T09:00:00Z"),
                                         {QStringLiteral("ana.lima@example.com"), QStringLiteral("Bob")});
    second.categories = {QStringLiteral("cafe"), QStringLiteral("CAFÉ"), QStringLiteral("item 9")};
    const MeetingSearchIndex index({first, second}, {});
    EXPECT_EQ(index.categories(), (QStringList{QStringLiteral("Café"), QStringLiteral("item 9"), QStringLiteral("item 10")}));
    EXPECT_EQ(index.people(), (QStringList{QStringLiteral("Ana Lima"), QStringLiteral("Ben Okafor"), QStringLiteral("Bob")}));
}

TEST(MeetingSearchIndex, PeopleLeaveTheUserOut)
{
    struct Case {
        QStringList attendees;
        QString fullName;
        std::optional<QString> currentUser;
        QStringList expected;
    };
    // In turn: the user's names in another order and with an accent still mean the user; an extra
    // middle name does too, but the first name alone does not; without a full name, the event's
    // current user is left out, even when listed by mail address; and with no user known, equal
    // names fold into one and blanks vanish.
    const Case cases[] = {
        {{QStringLiteral("Lima Ána"), QStringLiteral("Bob")}, QStringLiteral("Ana Lima"), {}, {QStringLiteral("Bob")}},
        {{QStringLiteral("ANA MARIA LIMA"), QStringLiteral("Ana")}, QStringLiteral("Ana Lima"), {}, {QStringLiteral("Ana")}},
        {{QStringLiteral("ana.lima@example.com")}, {}, QStringLiteral("Ana Lima"), {}},
        {{QStringLiteral("Ana Lima"), QStringLiteral(" ana lima "), QStringLiteral("  ")}, {}, {}, {QStringLiteral("Ana Lima")}},
    };
    for (const Case& c : cases) {
        MeetingRecord record = searchMeeting(1, QStringLiteral("Sync"), QStringLiteral("2026-03-10T09:00:00Z"), c.attendees);
        record.event.currentUser = c.currentUser;
        // "Speaker 1" is in no expected list: a default speaker name is not a person. The name
        // given to "you" goes through the same rules as the attendees.
        record.speakers = {{QStringLiteral("you"), QStringLiteral("Ana Lima")}, {QStringLiteral("speaker-1"), QStringLiteral("Speaker 1")}};
        EXPECT_EQ(MeetingSearchIndex::people(record, c.fullName), c.expected) << c.attendees.join(u'|').toStdString();
    }
}

// Of a text longer than the search looks through, a title or a segment, a word in its
// beginning is found, with its snippet around it; one beyond is not.
TEST(MeetingSearchIndex, ALongTextIsSearchedInItsBeginning)
{
    // Twice the searched length, with one word at half that length, inside the searched part, and
    // one at one and a half times it, beyond. Each replacement is as long as what it replaces, so
    // the positions hold.
    const auto longText = [](const QString& near, const QString& far) {
        QString text(2 * kMeetingSearchTextLength, u'x');
        text.replace(kMeetingSearchTextLength / 2, near.size(), near);
        text.replace(3 * kMeetingSearchTextLength / 2, far.size(), far);
        return text;
    };
    MeetingRecord record = searchMeeting(1, longText(QStringLiteral(" Zephyr "), QStringLiteral(" Quokka ")),
                                         QStringLiteral("2026-03-10T09:00:00Z"));
    record.transcript = {test::segment(QStringLiteral("s1"), QStringLiteral("you"),
                                       longText(QStringLiteral(" Walrus "), QStringLiteral(" Narwhal ")), 10)};
    const MeetingSearchIndex index({record}, {});
    // Shows each hit as its kind and six characters of its snippet. A cut snippet starts with one
    // ellipsis and 80 characters of context, so index 81 is where the matched word begins.
    const auto kinds = [&](const char* query) {
        QStringList out;
        for (const MeetingSearchHit& hit :
             index.search(QString::fromLatin1(query), MeetingSearchScope::all, 10, {}, {}, {}).hits)
            out << rawString(hit.kind) + u' ' + hit.snippet.mid(81, 6);
        return out;
    };
    EXPECT_EQ(kinds("walrus"), QStringList{QStringLiteral("transcript Walrus")});
    // The title is part of the meeting's text, so the segment matches through it as well. Its
    // snippet then comes from the segment's start, where index 81 holds only filler.
    EXPECT_EQ(kinds("zephyr"), (QStringList{QStringLiteral("meeting Zephyr"), QStringLiteral("transcript xxxxxx")}));
    EXPECT_EQ(kinds("narwhal"), QStringList());
    EXPECT_EQ(kinds("quokka"), QStringList());
}

TEST(MeetingSearchIndex, CancellationYieldsNothing)
{
    CancellationSource source;
    source.cancel();
    EXPECT_THROW(MeetingSearchIndex(twoMeetings(), {}, source.token()), Cancelled);
    // Built without a token, so the exception below can come only from the search itself.
    const MeetingSearchIndex index(twoMeetings(), {});
    EXPECT_THROW(index.search({}, MeetingSearchScope::all, 200, {}, {}, {}, source.token()), Cancelled);
}

TEST(MeetingSearchSnippet, KeepsTheCharactersAroundTheFirstMatch)
{
    const auto text = [](int matchAt) {
        QString out(300, u'x');
        out.replace(matchAt, 5, QStringLiteral("hello"));
        return out;
    };
    const QString ellipsis = QStringLiteral("\u2026");
    struct Case {
        QString text;
        QStringList pieces;
        QString expected;
    };
    const QString emoji = QStringLiteral("\U0001F44D\U0001F3FD"); // one character, four units
    const QString combining = QStringLiteral("e\u0301");          // one character, two units
    const QString marked = QString(emoji).repeated(150) + QStringLiteral("Réunion") + QString(combining).repeated(300);
    // A snippet takes up to 240 characters, starting 80 before the match but never before the
    // text's start. When too little text follows, the start moves back: a match at 200 of 300
    // would start at 120, but the last 240 characters begin at 60. An ellipsis marks only a side
    // where text was cut.
    const Case cases[] = {
        {text(10), {QStringLiteral("HELLO")}, text(10).left(240) + ellipsis},
        {text(200), {QStringLiteral("héllo")}, ellipsis + text(200).mid(60)},
        // No piece in the item itself: it matched through the meeting text.
        {text(200), {QStringLiteral("zephyr")}, text(200).left(240) + ellipsis},
        {QStringLiteral("  short text \n"), {QStringLiteral("text")}, QStringLiteral("short text")},
        // Counted in characters: the match at character 150 starts the cut at 70.
        {marked, {QStringLiteral("REUNION")},
         ellipsis + QString(emoji).repeated(80) + QStringLiteral("Réunion") + QString(combining).repeated(153) + ellipsis},
    };
    for (const Case& c : cases)
        EXPECT_EQ(meetingSearchSnippet(c.text, c.pieces), c.expected) << c.pieces.join(u' ').toStdString();
}

// In a long text the match is looked for window by window: wherever it lies, across the
// windows' seams or written with a combining mark, the snippet is the same 240 characters
// around it as the character-by-character way gives; without a match, the text's start.
TEST(MeetingSearchSnippet, FindsTheMatchAnywhereInALongText)
{
    const QString ellipsis = QStringLiteral("\u2026");
    const qsizetype size = 300000;
    struct Case {
        const char* name;
        qsizetype at;     // where the match starts
        QString written;  // the match as the text holds it
    };
    // The seams are at multiples of 4096. The first word across one starts 3 units before it; the
    // decomposed one starts 2 before, so the seam falls between the "e" and its combining mark.
    const Case cases[] = {
        {"far in", 250000, QStringLiteral("Réunion")},
        {"across a seam", 4096 * 7 - 3, QStringLiteral("Réunion")},
        {"decomposed, across a seam", 4096 * 9 - 2, QStringLiteral("Re\u0301union")},
        {"near the end", size - 20, QStringLiteral("Réunion")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString text(size, u'x');
        text.replace(c.at, c.written.size(), c.written);
        const QString snippet = meetingSearchSnippet(text, {QStringLiteral("REUNION")});
        // The decomposed "é" is one character in two units, so the same 240 characters take 241
        // units there.
        const QString expected = ellipsis + text.mid(c.at - 80, c.written == QStringLiteral("Réunion") ? 240 : 241)
            + (c.at + 160 < size ? ellipsis : QString());
        // From the match on, 160 characters are wanted. Twenty before the end there are too few,
        // so the snippet is the text's last 240 with no closing ellipsis.
        EXPECT_EQ(snippet, c.at + 160 < size ? expected : ellipsis + text.right(240));
    }
    QString plain(size, u'x');
    EXPECT_EQ(meetingSearchSnippet(plain, {QStringLiteral("zephyr")}), plain.left(240) + ellipsis);
}

TEST(MeetingSearchEnums, ReadTheirRawStrings)
{
    EXPECT_EQ(enumFromRaw<MeetingSearchScope>("transcript"), MeetingSearchScope::transcript);
    // An unknown string gives no value rather than a default scope.
    EXPECT_EQ(enumFromRaw<MeetingSearchScope>("everything"), std::nullopt);
    EXPECT_EQ(enumFromRaw<MeetingSearchHitKind>("decision"), MeetingSearchHitKind::decision);
}

} // namespace
} // namespace korvel

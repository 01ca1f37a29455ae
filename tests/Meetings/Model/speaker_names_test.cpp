#include "Meetings/Model/MeetingRecord.h"
#include "Meetings/Model/MeetingSpeakerNames.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace korvel;
namespace names = korvel::MeetingSpeakerNames;

namespace {
using korvel::test::u;

QSet<QString> set(std::initializer_list<const char*> items)
{
    QSet<QString> out;
    for (const char* item : items)
        out.insert(u(item));
    return out;
}

MeetingTranscriptSegment speakerSegment(const char* speaker, double start, double end)
{
    MeetingTranscriptSegment s;
    if (speaker)
        s.speakerID = u(speaker);
    s.start = start;
    s.end = end;
    return s;
}
} // namespace

TEST(SpeakerNames, DisplayNameTable)
{
    struct Case {
        const char* input;
        const char* expected;
    };
    const Case cases[] = {
        {"ann.lee_ops2@example.com", "Ann Lee Ops"},
        {"JOHN.smith@example.com", "JOHN Smith"},
        {"a2b@example.com", "A B"},
        {"bo+ek@x.org", "Bo Ek"},
        {"élodie.durand@x.fr", "Élodie Durand"},
        {"ßa@x.de", "SSa"},
        {"Ann Lee <ann@example.com>", "Ann Lee <ann@example.com>"}, // has whitespace
        {"ann", "ann"},
        {"12345@example.com", "12345@example.com"},
        {"@example.com", "@example.com"},
        {"..-_@example.com", "..-_@example.com"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(names::displayName(u(c.input)), u(c.expected)) << c.input;
}

TEST(SpeakerNames, WordsAndMatching)
{
    EXPECT_EQ(names::words(u("É. Müller")), set({"muller"}));
    EXPECT_EQ(names::words(u("ann.lee@example.com")), set({"ann", "lee"}));
    EXPECT_EQ(names::words(u("@@")), QSet<QString>());
    EXPECT_EQ(names::words(u("")), QSet<QString>());

    struct Case {
        const char* a;
        const char* b;
        bool matches;
    };
    const Case cases[] = {
        {"Ann", "ann@example.com", true},
        {"Ann Lee", "Lee, Ann", true},
        {"Ann Lee", "Ann B. Lee", true},
        {"Ann", "Ann Lee", false},
        {"A", "A", false},   // a one-letter initial is no word
        {"", "", false},
        {"José", "JOSE", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(names::matches(u(c.a), u(c.b)), c.matches) << c.a << " / " << c.b;
        EXPECT_EQ(names::matches(u(c.b), u(c.a)), c.matches) << c.b << " / " << c.a;
    }
}

TEST(SpeakerNames, TalkTime)
{
    const auto talk = names::talkTime({speakerSegment("you", 0, 2.5), speakerSegment(nullptr, 0, 9), speakerSegment("speaker-1", 5, 4),
                                       speakerSegment("you", 3, 4)});
    EXPECT_EQ(talk.size(), 2);
    EXPECT_EQ(talk.value(u("you")), 3.5);
    ASSERT_TRUE(talk.contains(u("speaker-1")));
    EXPECT_EQ(talk.value(u("speaker-1")), 0.0);
    EXPECT_TRUE(names::talkTime({}).isEmpty());
}

TEST(SpeakerNames, CompletionTable)
{
    const MeetingSpeaker you{u("you"), u("You")};
    const MeetingSpeaker s1{u("speaker-1"), u("Speaker 1")};
    const MeetingSpeaker s2{u("speaker-2"), u("Speaker 2")};
    struct Case {
        const char* label;
        QList<MeetingSpeaker> speakers;
        QStringList attendees;
        QStringList me;
        names::TalkTime talk;
        QStringList expectedNames;
    };
    const QString ann = u("ann.lee@example.com");
    const QString bo = u("bo.ek@example.com");
    const Case cases[] = {
        {"dominant speaker takes the one attendee", {you, s1, s2}, {u("Me Myself"), ann}, {u("Me Myself")},
         {{u("speaker-1"), 5}, {u("speaker-2"), 40}}, {u("You"), u("Speaker 1"), u("Ann Lee")}},
        {"40 s against 9 s is not dominant", {you, s1, s2}, {ann}, {}, {{u("speaker-1"), 40}, {u("speaker-2"), 9}},
         {u("You"), u("Speaker 1"), u("Speaker 2")}},
        {"29 s is too short", {you, s1, s2}, {ann}, {}, {{u("speaker-1"), 29}}, {u("You"), u("Speaker 1"), u("Speaker 2")}},
        {"two candidates without talk time", {s1, s2}, {ann}, {}, {}, {u("Speaker 1"), u("Speaker 2")}},
        {"tie keeps speaker order", {s1, s2}, {ann}, {}, {{u("speaker-1"), 40}, {u("speaker-2"), 40}},
         {u("Speaker 1"), u("Speaker 2")}},
        {"two free attendees", {you, s1}, {ann, bo}, {}, {}, {u("You"), u("Speaker 1")}},
        {"one and one, whatever the talk time", {you, s1}, {ann}, {}, {}, {u("You"), u("Ann Lee")}},
        {"the user's named speaker claims its attendee", {{u("you"), u("Ann Lee")}, s1}, {ann, bo}, {}, {},
         {u("Ann Lee"), u("Bo Ek")}},
        {"the user's own entry is not free", {you, s1}, {u("me@example.com"), bo}, {u("Me")}, {}, {u("You"), u("Bo Ek")}},
        {"without a you speaker the user can be given", {s1}, {u("me@example.com")}, {u("Me")}, {}, {u("Me")}},
        {"renamed speaker leaves the other attendee", {s1, {u("speaker-2"), u("Ann Lee")}}, {ann, bo}, {}, {},
         {u("Bo Ek"), u("Ann Lee")}},
        {"the you speaker is never a candidate", {you}, {ann}, {}, {}, {u("You")}},
        {"a typed default name of another number counts as a name", {{u("speaker-1"), u("Speaker 3")}, s2},
         {ann}, {}, {}, {u("Speaker 3"), u("Ann Lee")}},
        {"no speakers", {}, {ann}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        const auto result = names::completingNames(c.speakers, c.attendees, c.me, c.talk);
        QStringList got;
        for (const auto& s : result)
            got.append(s.name);
        EXPECT_EQ(got, c.expectedNames) << c.label;
        ASSERT_EQ(result.size(), c.speakers.size()) << c.label;
        for (qsizetype i = 0; i < result.size(); ++i)
            EXPECT_EQ(result[i].id, c.speakers[i].id) << c.label;
    }
}

TEST(SpeakerNames, ShownNamesAndActionOwners)
{
    EXPECT_EQ((MeetingSpeaker{u("you"), u("You")}).displayName(), u("You"));
    EXPECT_EQ((MeetingSpeaker{u("speaker-2"), u("Speaker 2")}).displayName(), u("Speaker 2"));
    EXPECT_EQ((MeetingSpeaker{u("speaker-2"), u("Speaker 3")}).displayName(), u("Speaker 3"));
    EXPECT_EQ((MeetingSpeaker{u("speaker-1"), u("bo.ek@example.com")}).displayName(), u("Bo Ek"));

    MeetingRecord record;
    record.speakers = {{u("speaker-1"), u("ann.lee@example.com")}};
    EXPECT_EQ(record.speakerName(u("speaker-1")), u("Ann Lee"));
    EXPECT_EQ(record.speakerName(std::nullopt), u("Speaker"));
    EXPECT_EQ(record.speakerName(u("speaker-9")), u("Speaker"));

    struct Case {
        std::optional<QString> owner;
        std::optional<QString> ownerSpeakerID;
        bool withYouSpeaker;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {u(" Ann "), std::nullopt, false, u("Ann")},
        {u("  \n"), u("you"), false, u("You")},
        {u("  "), u("you"), true, u("Me Myself")},
        {std::nullopt, u("speaker-1"), false, u("Ann Lee")},
        {std::nullopt, u("speaker-3"), false, std::nullopt},
        {std::nullopt, std::nullopt, false, std::nullopt},
    };
    for (const auto& c : cases) {
        MeetingRecord r = record;
        if (c.withYouSpeaker)
            r.speakers.append({u("you"), u("Me Myself")});
        MeetingActionItem item;
        item.owner = c.owner;
        item.ownerSpeakerID = c.ownerSpeakerID;
        EXPECT_EQ(r.actionOwnerName(item), c.expected) << c.owner.value_or(u("-")).toStdString();
    }
}

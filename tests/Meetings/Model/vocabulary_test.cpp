#include "Core/UserDefaults.h"
#include "Meetings/Model/MeetingVocabulary.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {
using korvel::test::u;
using Correction = MeetingVocabulary::Correction;
} // namespace

TEST(MeetingVocabulary, LearnsReplacesAndCaps)
{
    MeetingVocabulary v;
    v.learn(u(" zen tricks "), u("Zentrix"));
    v.learn(u("acme"), u("ACME"));
    v.learn(u("Zen Tricks"), u("ZenTrix"));
    EXPECT_EQ(v.corrections, (QList<Correction>{{u("acme"), u("ACME")}, {u("Zen Tricks"), u("ZenTrix")}}));

    v.learn(u("ácme"), u("Acme Corp")); // differs by an accent only
    EXPECT_EQ(v.corrections, (QList<Correction>{{u("Zen Tricks"), u("ZenTrix")}, {u("ácme"), u("Acme Corp")}}));

    const MeetingVocabulary before = v;
    v.learn(u("   "), u("x"));
    v.learn(u("x"), u("\n"));
    v.learn(u("same"), u(" same"));
    v.learn(u("cafe\u0301"), u("caf\u00e9")); // canonically the same text
    EXPECT_EQ(v, before);
    v.learn(u("teh"), u("Teh")); // a case-only fix is learned
    EXPECT_EQ(v.corrections.last(), (Correction{u("teh"), u("Teh")}));

    MeetingVocabulary many;
    for (int i = 0; i < 501; ++i)
        many.learn(QStringLiteral("heard %1").arg(i), QStringLiteral("Term %1").arg(i));
    ASSERT_EQ(many.corrections.size(), 500);
    EXPECT_EQ(many.corrections.first().heard, u("heard 1"));
    many.learn(u("HEARD 250"), u("Replaced"));
    EXPECT_EQ(many.corrections.size(), 500);
    EXPECT_EQ(many.corrections.first().heard, u("heard 1"));
    EXPECT_EQ(many.corrections.last(), (Correction{u("HEARD 250"), u("Replaced")}));
}

TEST(MeetingVocabulary, NamesPutLearnedTermsFirstAndDropFoldedRepeats)
{
    MeetingVocabulary v;
    v.corrections = {{u("zen"), u("Zentrix")}};
    EXPECT_EQ(v.names({u("Ann Lee"), u("bo.ek@example.com")}),
              (QStringList{u("Zentrix"), u("Ann Lee"), u("Ann"), u("Lee"), u("Bo Ek"), u("Bo"), u("Ek")}));

    v.corrections = {{u("x"), u("ann lee")}};
    EXPECT_EQ(v.names({u("Ann Lee"), u("Zoë"), u("zoe"), u("")}),
              (QStringList{u("ann lee"), u("Ann"), u("Lee"), u("Zoë")}));
    EXPECT_TRUE(MeetingVocabulary().names({}).isEmpty());
}

TEST(MeetingVocabulary, SavesAndLoadsThroughUserDefaults)
{
    MemoryUserDefaults defaults;
    EXPECT_TRUE(MeetingVocabulary::load(defaults).corrections.isEmpty());

    MeetingVocabulary v;
    v.learn(u("zen tricks"), u("Zentrix"));
    v.learn(u("jon"), u("John"));
    v.save(defaults);
    EXPECT_EQ(*defaults.dataValue(u("meetingVocabulary")),
              QByteArray(R"({"corrections":[{"heard":"zen tricks","term":"Zentrix"},{"heard":"jon","term":"John"}]})"));
    EXPECT_EQ(MeetingVocabulary::load(defaults), v);

    // Stored data that is not the expected form loads as empty and stays stored.
    for (const char* stored : {R"({"corrections":[{"heard":"a"}]})", R"({"corrections":{}})", R"([])", "not json",
                               R"({"other":[]})"}) {
        defaults.setData(u("meetingVocabulary"), stored);
        EXPECT_TRUE(MeetingVocabulary::load(defaults).corrections.isEmpty()) << stored;
        EXPECT_EQ(*defaults.dataValue(u("meetingVocabulary")), QByteArray(stored));
    }
    defaults.setString(u("meetingVocabulary"), u("text"));
    EXPECT_TRUE(MeetingVocabulary::load(defaults).corrections.isEmpty());

    // A long stored list loads in full, unknown keys ignored; the next learn keeps the newest 500.
    Json corrections = Json::array();
    for (int i = 0; i < 600; ++i)
        corrections.push_back(Json{{"heard", "h" + std::to_string(i)}, {"term", "T"}, {"extra", 1}});
    defaults.setData(u("meetingVocabulary"), serializeJson(Json{{"corrections", corrections}}));
    MeetingVocabulary loaded = MeetingVocabulary::load(defaults);
    EXPECT_EQ(loaded.corrections.size(), 600);
    loaded.learn(u("new"), u("New"));
    ASSERT_EQ(loaded.corrections.size(), 500);
    EXPECT_EQ(loaded.corrections.first().heard, u("h101"));
}

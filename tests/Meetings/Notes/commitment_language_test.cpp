#include "Meetings/Notes/MeetingCommitmentLanguage.h"

#include "tests/Meetings/Transcript/QStringPrinting.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

enum class Check { commitment, acceptance, request, future, decision, dismissal, acknowledges, promises, pointsBack };

bool holds(const MeetingCommitmentLanguage& language, Check check, const QString& text)
{
    switch (check) {
    case Check::commitment: return language.commitment().matches(text);
    case Check::acceptance: return language.acceptance().matches(text);
    case Check::request: return language.request().matches(text);
    case Check::future: return language.future() && language.future()->matches(text);
    case Check::decision: return language.decision().matches(text);
    case Check::dismissal: return language.dismissal().matches(text);
    case Check::acknowledges: return language.acknowledges(text);
    case Check::promises: return language.promises(text);
    case Check::pointsBack: return language.pointsBack(text);
    }
    return false;
}

} // namespace

TEST(CommitmentLanguage, CodeIsTheFirstPieceOfTheIdentifier)
{
    const struct {
        const char* identifier;
        const char* code;
        bool hasFuture;
    } cases[] = {
        {"en-GB", "en", true},      {"nb_NO", "nb", true}, {"zh-Hant-TW", "zh", false}, {"de_DE", "de", true},
        {"ja_JP", "ja", false},     {"", "", false},       {"_-FR", "fr", true},         {"PL", "pl", false},
    };
    for (const auto& c : cases) {
        const MeetingCommitmentLanguage language(QString::fromLatin1(c.identifier));
        EXPECT_EQ(language.code(), QString::fromLatin1(c.code)) << c.identifier;
        EXPECT_EQ(language.future() != nullptr, c.hasFuture) << c.identifier;
    }
}

TEST(CommitmentLanguage, AssemblesWordBoundedPatternsWithEnglishFirst)
{
    const MeetingCommitmentLanguage german(u"de_DE"_qs);
    const QString future = german.future()->source();
    EXPECT_TRUE(future.startsWith(uR"((?<![\p{L}\p{N}'])(?:will|\p{L}*'ll|shall|going to|gonna|wird|werde|)"_qs))
        << future.toStdString();
    EXPECT_TRUE(future.endsWith(uR"()(?![\p{L}\p{N}]))"_qs));
    EXPECT_TRUE(german.acceptance().source().startsWith(u"^(?:yes|yeah|"_qs));
    EXPECT_TRUE(german.acceptance().source().endsWith(uR"(geht\ klar)(?![\p{L}\p{N}]))"_qs))
        << german.acceptance().source().toStdString();
    // Norwegian codes share one set; languages without lists get English alone.
    EXPECT_EQ(MeetingCommitmentLanguage(u"nn"_qs).commitment().source(),
              MeetingCommitmentLanguage(u"nb-NO"_qs).commitment().source());
    EXPECT_EQ(MeetingCommitmentLanguage(u"ja"_qs).commitment().source(),
              MeetingCommitmentLanguage(u"en"_qs).commitment().source());
}

TEST(CommitmentLanguage, PatternsMatchTheirPhrasesAndNotTheirNeighbours)
{
    using C = Check;
    const struct {
        const char* identifier;
        C check;
        const char* text;
        bool expected;
    } cases[] = {
        // English promises and their refusals
        {"en", C::commitment, "I'll send the deck", true},
        {"en", C::commitment, "I’ll send the deck", true},
        {"en", C::commitment, "I'll not send it", false},
        {"en", C::commitment, "I will never do that", false},
        {"en", C::commitment, "I'm going to draft it", true},
        {"en", C::commitment, "I'm going to not do it", false},
        {"en", C::commitment, "Let me check with Anna", true},
        {"en", C::commitment, "Let me know and let me think", false},
        {"en", C::commitment, "Sure, will do", true},
        {"en", C::commitment, "will do", true},
        {"en", C::commitment, "nobody will do it", false},
        {"en", C::commitment, "Leave it with me", true},
        {"en", C::commitment, "I've got this", true},
        {"en", C::commitment, "I can take that", true},
        {"en", C::commitment, "I can't take that", false},
        {"en", C::commitment, "Kai'll send it", false},
        {"en", C::request, "Could you send the slides?", true},
        {"en", C::request, "Please", true},
        {"en", C::request, "I was pleased", false},
        {"en", C::future, "She'll look", true},
        {"en", C::future, "the willow", false},
        {"en", C::decision, "We agreed on it", true},
        {"en", C::decision, "the agreement", false},
        {"en", C::decision, "From now on we ship weekly", true},
        {"en", C::dismissal, "Let me just share my screen", true},
        {"en", C::dismissal, "No promises though", true},
        {"en", C::dismissal, "I'll probably look", true},
        {"en", C::dismissal, "I'll send the report", false},
        // acknowledgement is anchored at the start, after leading punctuation
        {"en", C::acknowledges, "Sure, I'll send it", true},
        {"en", C::acknowledges, "okay.", true},
        {"en", C::acknowledges, "Okay!", true},
        {"en", C::acknowledges, "— yes, I'll do it", true},
        {"en", C::acknowledges, "Of course", true},
        {"en", C::acknowledges, "surely not", false},
        {"en", C::acknowledges, "okayish", false},
        {"en", C::acknowledges, "Yesterday we went", false},
        {"en", C::acknowledges, "I said yes", false},
        {"en", C::promises, "I will not", true},
        {"en", C::promises, "We discussed the budget", false},
        {"en", C::pointsBack, "send them over", true},
        {"en", C::pointsBack, "do that now", true},
        {"en", C::pointsBack, "send it", true},
        {"en", C::pointsBack, "put it in there", true},
        {"en", C::pointsBack, "this week we shipped", false},
        {"en", C::pointsBack, "its own item", false},
        // other languages add their lists to English
        {"de_DE", C::commitment, "Das mache ich", true},
        {"de_DE", C::commitment, "I'll do it", true},
        {"de_DE", C::request, "Können Sie das prüfen?", true},
        {"de_DE", C::future, "Er wird es schicken", true},
        {"de_DE", C::acknowledges, "Gerne!", true},
        {"de_DE", C::dismissal, "Vielleicht morgen", true},
        {"de_DE", C::pointsBack, "send them over", false},
        {"da_DK", C::commitment, "Det gør jeg", true},
        {"da_DK", C::acknowledges, "Selvfølgelig.", true},
        {"nb_NO", C::decision, "Vi er enige", true},
        {"sv_SE", C::commitment, "Jag tar det", true},
        {"sv_SE", C::decision, "Vi kör på det", true},
        {"nl_NL", C::request, "Kun je dat doen?", true},
        {"fr_FR", C::commitment, "Je m’en occupe", true},
        {"fr_FR", C::acknowledges, "D’accord.", true},
        {"fr_FR", C::future, "Il enverra le rapport", true},
        {"es_ES", C::commitment, "Yo me encargo", true},
        {"es_ES", C::acknowledges, "Sí, claro", true},
        {"es_ES", C::dismissal, "Tal vez", true},
        // no lists of its own: English, and no future
        {"ja_JP", C::promises, "何でも", true},
        {"ja_JP", C::promises, "We discussed the budget", true},
        {"ja_JP", C::commitment, "I'll send it", true},
        {"", C::promises, "anything at all", true},
        {"pl", C::commitment, "Zrobię to", false},
    };
    for (const auto& c : cases) {
        const MeetingCommitmentLanguage language(QString::fromLatin1(c.identifier));
        EXPECT_EQ(holds(language, c.check, QString::fromUtf8(c.text)), c.expected)
            << c.identifier << " " << int(c.check) << " \"" << c.text << '"';
    }
}

TEST(CommitmentLanguage, NamesHeadingsAndQuotationMarks)
{
    const struct {
        const char* identifier;
        const char* name;
    } names[] = {
        {"de", "German"},
        {"pt_BR", "Portuguese"},
        {"zh_TW", "Traditional Chinese"},
        {"zh-Hant", "Traditional Chinese"},
        {"zh-HK", "Traditional Chinese"},
        {"zh", "Simplified Chinese"},
        {"zh-CN", "Simplified Chinese"},
        {"zh-Hans-HK", "Simplified Chinese"},
        {"", "the transcript's language"},
        {"xx_YY", "the transcript's language"},
    };
    for (const auto& c : names)
        EXPECT_EQ(MeetingCommitmentLanguage::name(QString::fromLatin1(c.identifier)), QString::fromUtf8(c.name))
            << c.identifier;

    using Phrase = MeetingCommitmentLanguage::Phrase;
    EXPECT_EQ(MeetingCommitmentLanguage::localized(Phrase::notes, u"sv"_qs), u"Anteckningar"_qs);
    EXPECT_EQ(MeetingCommitmentLanguage::localized(Phrase::notes, u"pl"_qs), u"Notes"_qs);
    EXPECT_EQ(MeetingCommitmentLanguage::localized(Phrase::markedMoments, u"pl"_qs), u"Marked moments"_qs);
    EXPECT_EQ(MeetingCommitmentLanguage::localized(Phrase::markedMoments, u"nn_NO"_qs), u"Markerte augneblikk"_qs);
    EXPECT_EQ(MeetingCommitmentLanguage::localized(Phrase::markedMoments, u"zh-HK"_qs), u"標記的時刻"_qs);
    EXPECT_EQ(MeetingCommitmentLanguage::localized(Phrase::notes, u"tr_TR"_qs), u"Notlar"_qs);

    EXPECT_EQ(MeetingCommitmentLanguage::quoted(u"x"_qs, u"fr_FR"_qs), u"« x »"_qs);
    EXPECT_EQ(MeetingCommitmentLanguage::quoted(u"x"_qs, u"de"_qs), u"„x“"_qs);
    EXPECT_EQ(MeetingCommitmentLanguage::quoted(u"x"_qs, u"ja_JP"_qs), u"「x」"_qs);
    EXPECT_EQ(MeetingCommitmentLanguage::quoted(u"x"_qs, u"zh_TW"_qs), u"「x」"_qs);
    EXPECT_EQ(MeetingCommitmentLanguage::quoted(u"x"_qs, u"zh-Hans"_qs), u"“x”"_qs);
    EXPECT_EQ(MeetingCommitmentLanguage::quoted(u"x"_qs, u"en_US"_qs), u"“x”"_qs);
}

TEST(CommitmentLanguage, StopwordsHoldTheHundredAndFourWords)
{
    const QSet<QString>& stopwords = MeetingCommitmentLanguage::stopwords();
    EXPECT_EQ(stopwords.size(), 104);
    for (const char* word : {"the", "got", "og", "inte", "niet", "para"})
        EXPECT_TRUE(stopwords.contains(QString::fromLatin1(word))) << word;
    EXPECT_FALSE(stopwords.contains(u"report"_qs));
}

#include "Meetings/Questions/MeetingTermIndex.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace korvel;

namespace {

QStringList termWords(const char* text) { return QString::fromUtf8(text).split(u' ', Qt::SkipEmptyParts); }

MeetingTermIndex index(const QSet<QString>& query, const QList<const char*>& documents,
                       MeetingTermIndex::Matching matching = MeetingTermIndex::Matching::wholeTerms)
{
    MeetingTermIndex out(query, matching);
    for (const char* document : documents)
        out.addDocument(termWords(document));
    return out;
}

} // namespace

// Three documents of 3, 1 and 2 terms: N = 3, average length 2.
// budget: df 1, idf = ln((3 − 1 + 0.5) ÷ (1 + 0.5) + 1) = ln(8/3).
// plan:   df 2, idf = ln((3 − 2 + 0.5) ÷ (2 + 0.5) + 1) = ln(1.6).
// Document 0 (len 3): length factor 1.2 × (0.25 + 0.75 × 3/2) = 1.65;
//   budget tf 2 → ln(8/3) × 2 × 2.2 ÷ (2 + 1.65); plan tf 1 → ln(1.6) × 2.2 ÷ (1 + 1.65).
// Document 1 (len 1): length factor 1.2 × (0.25 + 0.75 × 1/2) = 0.75; plan → ln(1.6) × 2.2 ÷ 1.75.
TEST(MeetingTermIndex, ScoresAWorkedExample)
{
    const QList<const char*> documents{"budget plan budget", "plan", "review team"};
    const MeetingTermIndex budget = index({u"budget"_qs}, documents);
    EXPECT_DOUBLE_EQ(budget.averageLength(), 2.0);
    EXPECT_EQ(budget.documentFrequency(u"budget"_qs), 1);
    const QList<double> scores = budget.scores();
    ASSERT_EQ(scores.size(), 3);
    EXPECT_NEAR(scores[0], std::log(8.0 / 3.0) * 4.4 / 3.65, 1e-12);
    EXPECT_EQ(scores[1], 0.0);
    EXPECT_EQ(scores[2], 0.0);

    const MeetingTermIndex both = index({u"budget"_qs, u"plan"_qs, u"absent"_qs}, documents);
    EXPECT_EQ(both.documentFrequency(u"plan"_qs), 2);
    EXPECT_EQ(both.documentFrequency(u"absent"_qs), 0);
    const QList<double> bothScores = both.scores();
    EXPECT_NEAR(bothScores[0], std::log(8.0 / 3.0) * 4.4 / 3.65 + std::log(1.6) * 2.2 / 2.65, 1e-12);
    EXPECT_NEAR(bothScores[1], std::log(1.6) * 2.2 / 1.75, 1e-12);
    EXPECT_EQ(bothScores[2], 0.0);
}

TEST(MeetingTermIndex, StemMatchingReadsEachTermAsItsStem)
{
    // "decisions" and "decisive" stem to "decis"; "decis" itself stays whole; "q3budget"
    // keeps its digit and never stems to "q3bud"; "dec" is too short to be "decis".
    const MeetingTermIndex stems = index({u"decis"_qs, u"q3bud"_qs}, {"decisions decisive q3budget", "decis dec", "other"},
                                         MeetingTermIndex::Matching::fiveCharacterStems);
    EXPECT_EQ(stems.documentFrequency(u"decis"_qs), 2);
    EXPECT_EQ(stems.documentFrequency(u"q3bud"_qs), 0);
    // Same counts as whole-term matching over the stem lists "decis decis q3budget" and "decis dec".
    const MeetingTermIndex whole = index({u"decis"_qs, u"q3bud"_qs}, {"decis decis q3budget", "decis dec", "other"});
    EXPECT_EQ(stems.scores(), whole.scores());
}

TEST(MeetingTermIndex, EdgeSizes)
{
    EXPECT_TRUE(index({u"x"_qs}, {}).scores().isEmpty());

    // A single short document: the average length is held at 1, and idf = ln(0.5 ÷ 1.5 + 1) stays positive.
    const MeetingTermIndex single = index({u"go"_qs}, {"go"});
    EXPECT_DOUBLE_EQ(single.averageLength(), 1.0);
    EXPECT_NEAR(single.scores()[0], std::log(4.0 / 3.0), 1e-12);
    EXPECT_DOUBLE_EQ(index({u"go"_qs}, {""}).averageLength(), 1.0);

    // A term in every one of many documents still scores above 0.
    for (const double score : index({u"a"_qs}, {"a", "a", "a", "a"}).scores())
        EXPECT_GT(score, 0.0);
}

TEST(MeetingTermIndex, PartsJoinedInOrderScoreAsOneIndex)
{
    const QList<const char*> documents{"budget plan budget", "plan", "", "review team", "decisions budget",
                                       "decis plan plan", "other"};
    for (const auto matching : {MeetingTermIndex::Matching::wholeTerms, MeetingTermIndex::Matching::fiveCharacterStems}) {
        const QSet<QString> query{u"budget"_qs, u"plan"_qs, u"decis"_qs};
        const MeetingTermIndex whole = index(query, documents, matching);
        MeetingTermIndex joined(query, matching);
        joined.append(index(query, documents.mid(0, 2), matching));
        joined.append(index(query, {}, matching));
        joined.append(index(query, documents.mid(2, 4), matching));
        joined.append(index(query, documents.mid(6), matching));
        EXPECT_EQ(joined.scores(), whole.scores());
        EXPECT_EQ(joined.averageLength(), whole.averageLength());
        for (const QString& term : query)
            EXPECT_EQ(joined.documentFrequency(term), whole.documentFrequency(term)) << term.toStdString();
    }
}

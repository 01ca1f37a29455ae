#include "Meetings/Questions/MeetingTermIndex.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace korvel;

namespace {

QStringList words(const char* text) { return QString::fromUtf8(text).split(u' ', Qt::SkipEmptyParts); }

} // namespace

// Three documents of 3, 1 and 2 terms: N = 3, average length 2.
// budget: df 1, idf = ln((3 − 1 + 0.5) ÷ (1 + 0.5) + 1) = ln(8/3).
// plan:   df 2, idf = ln((3 − 2 + 0.5) ÷ (2 + 0.5) + 1) = ln(1.6).
// Document 0 (len 3): length factor 1.2 × (0.25 + 0.75 × 3/2) = 1.65;
//   budget tf 2 → ln(8/3) × 2 × 2.2 ÷ (2 + 1.65); plan tf 1 → ln(1.6) × 2.2 ÷ (1 + 1.65).
// Document 1 (len 1): length factor 1.2 × (0.25 + 0.75 × 1/2) = 0.75; plan → ln(1.6) × 2.2 ÷ 1.75.
TEST(MeetingTermIndex, ScoresAWorkedExample)
{
    const MeetingTermIndex index({words("budget plan budget"), words("plan"), words("review team")});
    EXPECT_DOUBLE_EQ(index.averageLength(), 2.0);
    EXPECT_EQ(index.documentFrequency(QStringLiteral("budget")), 1);
    EXPECT_EQ(index.documentFrequency(QStringLiteral("plan")), 2);

    const QList<double> budget = index.scores({QStringLiteral("budget")});
    ASSERT_EQ(budget.size(), 3);
    EXPECT_NEAR(budget[0], std::log(8.0 / 3.0) * 4.4 / 3.65, 1e-12);
    EXPECT_EQ(budget[1], 0.0);
    EXPECT_EQ(budget[2], 0.0);

    const QList<double> both = index.scores({QStringLiteral("budget"), QStringLiteral("plan"), QStringLiteral("absent")});
    EXPECT_NEAR(both[0], std::log(8.0 / 3.0) * 4.4 / 3.65 + std::log(1.6) * 2.2 / 2.65, 1e-12);
    EXPECT_NEAR(both[1], std::log(1.6) * 2.2 / 1.75, 1e-12);
    EXPECT_EQ(both[2], 0.0);
}

TEST(MeetingTermIndex, EdgeSizes)
{
    EXPECT_TRUE(MeetingTermIndex({}).scores({QStringLiteral("x")}).isEmpty());

    // A single short document: the average length is held at 1, and idf = ln(0.5 ÷ 1.5 + 1) stays positive.
    const MeetingTermIndex single({words("go")});
    EXPECT_DOUBLE_EQ(single.averageLength(), 1.0);
    EXPECT_NEAR(single.scores({QStringLiteral("go")})[0], std::log(4.0 / 3.0) * 2.2 / 2.2, 1e-12);
    EXPECT_DOUBLE_EQ(MeetingTermIndex(QList<QStringList>{QStringList()}).averageLength(), 1.0);

    // A term in every one of many documents still scores above 0.
    const MeetingTermIndex common({words("a"), words("a"), words("a"), words("a")});
    for (const double score : common.scores({QStringLiteral("a")}))
        EXPECT_GT(score, 0.0);
}

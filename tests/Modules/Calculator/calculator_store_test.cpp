#include "Modules/Calculator/CalculatorStoreModel.h"
#include "Platform/Clipboard/ClipboardWriter.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace korvel {
namespace {

class RecordingClipboard final : public ClipboardWriter {
public:
    explicit RecordingClipboard(QList<QList<ClipboardRepresentation>>& writes) : m_writes(writes) {}
    void write(const QList<ClipboardRepresentation>& representations) override { m_writes.append(representations); }

private:
    QList<QList<ClipboardRepresentation>>& m_writes;
};

// Keys separated by spaces; "=" evaluates, "⌫" deletes.
void press(CalculatorStoreModel& store, const QString& keys)
{
    for (const QString& key : keys.split(u' ', Qt::SkipEmptyParts))
        store.enter(key);
}

QStringList historyExpressions(const CalculatorStoreModel& store)
{
    QStringList list;
    for (const CalculatorResult& entry : store.history())
        list << entry.expression + QStringLiteral(" = ") + entry.value;
    return list;
}

struct Sequence {
    const char* name;
    QString keys;
    QString expression;
    QString result;
    QString error;
    QStringList history;
};

TEST(CalculatorStore, KeySequences)
{
    const QString invalid = QStringLiteral("Check your expression.");
    const std::vector<Sequence> sequences = {
        {"operator after = continues from the result", "2 + 3 = × 2 =", "5×2", "10", "", {"5×2 = 10", "2+3 = 5"}},
        {"digit after = starts anew", "2 + 3 = 5", "5", "5", "", {"2+3 = 5"}},
        {"percent after = continues", "2 + 3 = %", "5%", "5", "", {"2+3 = 5"}},
        {"parenthesis after = starts anew", "2 + 3 = (", "(", "5", "", {"2+3 = 5"}},
        {"= twice adds one entry", "2 × 3 = =", "2×3", "6", "", {"2×3 = 6"}},
        {"the same calculation later is added again", "2 × 3 = AC 1 = AC 2 × 3 =", "2×3", "6", "",
         {"2×3 = 6", "1 = 1", "2×3 = 6"}},
        {"⌫ on an empty expression keeps the result", "4 = ⌫ ⌫ ⌫", "", "4", "", {"4 = 4"}},
        {"⌫ deletes the last character and returns to editing", "1 2 = ⌫ ⌫ 7", "7", "12", "", {"12 = 12"}},
        {"a failed = keeps the last result and shows the error", "4 × 2 = + =", "8+", "8", invalid, {"4×2 = 8"}},
        {"the next key clears the error", "1 ÷ 0 = 1", "1÷01", "0", "", {}},
        {"division by zero", "1 ÷ 0 =", "1÷0", "0", "Cannot divide by zero.", {}},
        {"= on an empty expression changes nothing", "=", "", "0", "", {}},
        {"AC clears expression and result", "9 = AC", "", "0", "", {"9 = 9"}},
        {"a continued expression after AC starts empty", "9 = AC +", "+", "0", "", {"9 = 9"}},
    };
    for (const Sequence& s : sequences) {
        CalculatorStoreModel store(nullptr);
        press(store, s.keys);
        EXPECT_EQ(store.expression(), s.expression) << s.name;
        EXPECT_EQ(store.result(), s.result) << s.name;
        EXPECT_EQ(store.error(), s.error) << s.name;
        EXPECT_EQ(historyExpressions(store), s.history) << s.name;
    }
}

TEST(CalculatorStore, HistoryKeepsTheThirtyNewest)
{
    CalculatorStoreModel store(nullptr);
    // The view's rows change row by row: each result is an insert on top, the 31st pushes
    // the oldest out.
    QAbstractItemModelTester tester(store.historyModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(store.historyModel(), &QAbstractItemModel::modelReset);
    for (int i = 1; i <= 31; ++i) {
        store.edit(QString::number(i));
        store.calculate();
    }
    ASSERT_EQ(store.history().size(), 30u);
    EXPECT_EQ(store.history().front().value, "31");
    EXPECT_EQ(store.history().back().value, "2");
    EXPECT_NE(store.history()[0].id, store.history()[1].id);
    EXPECT_EQ(store.historyModel()->rowCount(), 30);
    EXPECT_EQ(store.historyModel()->index(0).data(CalculatorHistoryModel::ValueRole).toString(), "31");
    EXPECT_TRUE(resets.isEmpty());
}

TEST(CalculatorStore, LengthLimitsCountCharactersNotCodeUnits)
{
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"); // one character
    CalculatorStoreModel store(nullptr);
    const QString head(510, u'1');

    // The field keeps the first 512 characters of a longer paste, never a broken cluster.
    store.edit(head + family + QStringLiteral("2") + QStringLiteral("345"));
    EXPECT_EQ(store.expression(), head + family + QStringLiteral("2"));

    // Keys beyond 512 characters are dropped.
    store.enter(QStringLiteral("9"));
    EXPECT_EQ(store.expression(), head + family + QStringLiteral("2"));

    // "⌫" removes whole characters; then one key fits again.
    store.enter(QStringLiteral("⌫"));
    store.enter(QStringLiteral("⌫"));
    EXPECT_EQ(store.expression(), head);
    press(store, QStringLiteral("+ 9 9"));
    EXPECT_EQ(store.expression(), head + QStringLiteral("+9"));
}

TEST(CalculatorStore, EditAndHistoryChoiceSetTheStateTheKeysContinueFrom)
{
    CalculatorStoreModel store(nullptr);
    press(store, QStringLiteral("1 2 × 2 = AC 7 ÷ 0 ="));
    ASSERT_FALSE(store.error().isEmpty());
    store.chooseHistoryEntry(0);
    EXPECT_EQ(store.expression(), "24");
    EXPECT_EQ(store.result(), "24");
    EXPECT_TRUE(store.error().isEmpty());
    EXPECT_TRUE(store.evaluated());
    press(store, QStringLiteral("× 2 ="));
    EXPECT_EQ(store.result(), "48");

    // An edit in the field leaves the evaluated state: a later operator appends.
    store.edit(QStringLiteral("3"));
    EXPECT_FALSE(store.evaluated());
    store.enter(QStringLiteral("+"));
    EXPECT_EQ(store.expression(), "3+");

    store.chooseHistoryEntry(5); // out of range: nothing
    EXPECT_EQ(store.expression(), "3+");
}

TEST(CalculatorStore, CopyPutsTheResultOnTheClipboardAsPlainText)
{
    QList<QList<ClipboardRepresentation>> writes;
    CalculatorStoreModel store(std::make_unique<RecordingClipboard>(writes));
    press(store, QStringLiteral("1 ÷ 8 ="));
    store.copyResult();
    ASSERT_EQ(writes.size(), 1);
    ASSERT_EQ(writes[0].size(), 1);
    EXPECT_EQ(writes[0][0].type, kPlainTextMimeType);
    EXPECT_EQ(writes[0][0].data, "0.125");
}

TEST(CalculatorStore, ChangesAreSignalledOnlyWhenValuesChange)
{
    CalculatorStoreModel store(nullptr);
    QSignalSpy expression(&store, &CalculatorStoreModel::expressionChanged);
    QSignalSpy history(store.historyModel(), &QAbstractItemModel::rowsInserted);
    press(store, QStringLiteral("2 = ="));
    EXPECT_EQ(expression.count(), 1);
    EXPECT_EQ(history.count(), 1);
}

} // namespace
} // namespace korvel

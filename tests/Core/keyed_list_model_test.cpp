/*
 * Checks how a keyed list model turns a whole new list into inserts, moves, removals and change
 * signals. A small model supplies the key and the display text of a row. Each test fills it with
 * resetRows before attaching the tester and the spies, so the signals they count come from setRows
 * alone.
 */
#include "Core/KeyedListModel.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalSpy>

namespace korvel {
namespace {

struct Item {
    int key = 0;
    QString text;
    // Covers the text as well as the key, so comparing whole lists also catches a row that kept
    // its old text.
    bool operator==(const Item&) const = default;
};

class ItemModel final : public KeyedListModel<Item, int> {
public:
    QVariant data(const QModelIndex& index, int role) const override
    {
        const Item* item = rowAt(index);
        return item && role == Qt::DisplayRole ? QVariant(item->text) : QVariant();
    }

protected:
    int keyOf(const Item& item) const override { return item.key; }
};

std::vector<Item> items(std::initializer_list<int> keys, const QString& suffix = {})
{
    std::vector<Item> list;
    for (int key : keys)
        list.push_back({key, QString::number(key) + suffix});
    return list;
}

// Every edit is reported as row operations: kept rows keep their persistent indexes (so a
// view keeps their delegates), the result equals the new list, and nothing resets.
TEST(KeyedListModel, EditsArriveAsRowOperationsAndKeptRowsKeepTheirIndexes)
{
    const struct {
        const char* name;
        std::vector<Item> before;
        std::vector<Item> after;
    } cases[] = {
        {"a row on top", items({3, 2, 1}), items({4, 3, 2, 1})},
        {"a row on top pushes the last off the page", items({3, 2, 1}), items({4, 3, 2})},
        {"a row moves to the top and changes", items({3, 2, 1}),
         {{1, "1 again"}, {3, "3"}, {2, "2"}}},
        {"rows removed at both ends and between", items({6, 5, 4, 3, 2, 1}), items({5, 3, 2})},
        {"a page appended", items({9, 8}), items({9, 8, 7, 6, 5})},
        {"a row changes in place", items({3, 2, 1}), {{3, "3"}, {2, "starred"}, {1, "1"}}},
        {"reversed, with new rows between", items({1, 2, 3}), items({3, 7, 2, 8, 1})},
        {"emptied", items({1, 2}), {}},
        {"filled", {}, items({1, 2})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ItemModel model;
        model.resetRows(c.before);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        // Qt moves persistent indexes along with the row operations a model reports, so after the
        // edit they show where a view believes each old row went.
        std::vector<QPersistentModelIndex> kept;
        for (int row = 0; row < model.rowCount(); ++row)
            kept.emplace_back(model.index(row));
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

        model.setRows(c.after);

        EXPECT_EQ(model.rows(), c.after);
        EXPECT_TRUE(resets.isEmpty());
        for (size_t i = 0; i < c.before.size(); ++i) {
            const int key = c.before[i].key;
            const int now = model.rowOf(key);
            // An index whose row was removed turns invalid and rowOf gives -1 for a key that is
            // gone, so both sides meet at -1. In the first case key 3 moves from row 0 to row 1 on
            // both sides.
            EXPECT_EQ(kept[i].isValid() ? kept[i].row() : -1, now) << "row of key " << key;
            if (now >= 0) {
                EXPECT_EQ(kept[i].data().toString(), model.rows()[size_t(now)].text);
            }
        }
    }
}

TEST(KeyedListModel, ANewRowIsOneInsertAndAChangedRowOneChange)
{
    ItemModel model;
    model.resetRows(items({2, 1}));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    model.setRows(items({3, 2, 1}));
    ASSERT_EQ(inserted.size(), 1);
    // Arguments 1 and 2 of rowsInserted are the first and last new row, so 0 and 0 mean a single
    // row at the top.
    EXPECT_EQ(inserted[0][1].toInt(), 0);
    EXPECT_EQ(inserted[0][2].toInt(), 0);
    EXPECT_TRUE(changed.isEmpty()) << "rows that stay the same report nothing";

    model.setRows({{3, "3"}, {2, "edited"}, {1, "1"}});
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 1);
}

TEST(KeyedListModel, AListWithAKeyTwiceIsTakenWhole)
{
    ItemModel model;
    model.resetRows(items({1, 2}));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    // With key 1 twice, a key no longer identifies one row, so old and new rows cannot be matched
    // and the list is replaced in one reset.
    model.setRows(items({1, 1, 2}));
    EXPECT_EQ(model.rows(), items({1, 1, 2}));
    EXPECT_EQ(resets.size(), 1);
}

} // namespace
} // namespace korvel

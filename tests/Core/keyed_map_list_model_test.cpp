#include "Core/KeyedMapListModel.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalSpy>

namespace korvel {
namespace {

QVariantMap row(const QString& id, const QString& text) { return {{"id", id}, {"text", text}}; }

// Rows are read by role name, a new list keeps the delegates of rows whose key stays and
// reports a changed row as a change, and a list with a key twice comes as one reset.
TEST(KeyedMapListModel, ServesRolesByNameAndFollowsEditsByKey)
{
    KeyedMapListModel model("id", {"id", "text", "missing"});
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setRows({row("a", "first"), row("b", "second")});
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.roleNames().value(model.role("text")), "text");
    EXPECT_EQ(model.value(1, "text").toString(), "second");
    EXPECT_FALSE(model.value(0, "missing").isValid());
    EXPECT_EQ(model.role("unknown"), -1);

    const QPersistentModelIndex second(model.index(1));
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    model.setRows({row("c", "new"), row("b", "second, edited")});
    EXPECT_TRUE(resets.isEmpty());
    EXPECT_EQ(second.row(), 1);
    EXPECT_EQ(second.data(model.role("text")).toString(), "second, edited");
    EXPECT_EQ(changes.size(), 1);

    model.setRows({row("x", "1"), row("x", "2")});
    EXPECT_EQ(resets.size(), 1);
    EXPECT_EQ(model.value(1, "text").toString(), "2");
}

} // namespace
} // namespace korvel

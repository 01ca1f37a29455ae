#include "tests/support/QuickView.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQuickItem>

#include <algorithm>

namespace korvel {
namespace {

// The texts below `item` and how many of them show.
struct Faces {
    int made = 0;
    int shown = 0;
};

void countFaces(QQuickItem* item, bool visible, Faces& faces)
{
    visible = visible && item->isVisible();
    if (item->inherits("QQuickText")) {
        ++faces.made;
        faces.shown += visible && !item->property("text").toString().isEmpty();
    }
    for (QQuickItem* child : item->childItems())
        countFaces(child, visible, faces);
}

Faces faces(QQuickItem* item)
{
    Faces counted;
    countFaces(item, true, counted);
    return counted;
}

// The places of a counter from the end of its text: the digit items, which hold `roll`.
QList<QQuickItem*> digits(QQuickItem* item)
{
    QList<QQuickItem*> found;
    if (item->property("roll").isValid())
        found << item;
    for (QQuickItem* child : item->childItems())
        found << digits(child);
    return found;
}

// A counter at 59, shown as "0:59".
QQuickItem* showCounter(test::QuickView& view)
{
    return view.show(R"(import QtQuick
import Korvel.Rendering.Design.Glyphs
DockMechanicalCounter { value: 59; text: "0:59" })",
                     {}, QSize(80, 20));
}

// A rail keeps four counters in each of its glyphs, nearly all at rest: a counter makes one
// face per place and a separator only where one stands, also once its text changed.
TEST(MechanicalCounterView, MakesOneFacePerPlaceAndASeparatorOnlyWhereOneStands)
{
    test::QuickView view;
    QQuickItem* counter = showCounter(view);
    ASSERT_TRUE(counter) << view.warnings.join('\n').toStdString();
    EXPECT_EQ(faces(counter).made, 9) << "eight places' faces and one separator";
    EXPECT_EQ(faces(counter).shown, 4);

    counter->setProperty("value", 3600);
    counter->setProperty("text", QStringLiteral("1:00:00"));
    // Once the changed digits have rolled in.
    test::pumpUntil([&] {
        const auto settled = digits(counter);
        return std::all_of(settled.begin(), settled.end(), [](QQuickItem* digit) {
            return digit->property("displayed") == digit->property("character")
                   && digit->property("leaving").toString().isEmpty();
        });
    });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(faces(counter).made, 10) << "two separators";
    EXPECT_EQ(faces(counter).shown, 7);
    EXPECT_TRUE(view.warnings.isEmpty()) << view.warnings.join('\n').toStdString();
}

QQuickItem* digitShowing(QQuickItem* counter, const QString& character)
{
    for (QQuickItem* digit : digits(counter))
        if (digit->isVisible() && digit->property("character").toString() == character)
            return digit;
    return nullptr;
}

// A changed digit rolls in while the old one rolls out, downwards for a smaller value; a place
// whose character stays, and a place the longer text adds, do not move.
TEST(MechanicalCounterView, OnlyTheChangedDigitsRoll)
{
    test::QuickView view;
    QQuickItem* counter = showCounter(view);
    ASSERT_TRUE(counter) << view.warnings.join('\n').toStdString();
    counter->setProperty("value", 58);
    counter->setProperty("text", QStringLiteral("0:58"));
    QQuickItem* units = digitShowing(counter, QStringLiteral("8"));
    ASSERT_TRUE(units);
    ASSERT_TRUE(test::pumpUntil([&] { return units->property("roll").toDouble() > 0; }));
    EXPECT_EQ(units->property("leaving").toString(), QStringLiteral("9"));
    EXPECT_EQ(units->property("direction").toInt(), -1);
    QQuickItem* tens = digitShowing(counter, QStringLiteral("5"));
    ASSERT_TRUE(tens);
    EXPECT_EQ(tens->property("roll").toDouble(), 0);
    EXPECT_EQ(tens->property("leaving").toString(), QString());
    ASSERT_TRUE(test::pumpUntil([&] { return units->property("leaving").toString().isEmpty(); }));
    EXPECT_EQ(units->property("displayed").toString(), QStringLiteral("8"));

    counter->setProperty("value", 600);
    counter->setProperty("text", QStringLiteral("10:00"));
    QQuickItem* added = digitShowing(counter, QStringLiteral("1"));
    ASSERT_TRUE(added);
    ASSERT_TRUE(test::pumpUntil([&] { return units->property("roll").toDouble() > 0; }));
    EXPECT_EQ(units->property("direction").toInt(), 1);
    EXPECT_EQ(added->property("displayed").toString(), QStringLiteral("1"));
    EXPECT_EQ(added->property("roll").toDouble(), 0);
    EXPECT_TRUE(view.warnings.isEmpty()) << view.warnings.join('\n').toStdString();
}

} // namespace
} // namespace korvel

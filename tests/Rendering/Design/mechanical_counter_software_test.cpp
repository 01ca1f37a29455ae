#include "tests/support/QuickView.h"

#include <gtest/gtest.h>

#include <QQuickItem>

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

// A rail keeps four counters in each of its glyphs, nearly all at rest: a counter makes one
// face per place and a separator only where one stands, also once its text changed.
TEST(MechanicalCounterView, MakesOneFacePerPlaceAndASeparatorOnlyWhereOneStands)
{
    test::QuickView view;
    QQuickItem* counter = view.show(R"(import QtQuick
import Korvel.Rendering.Design.Glyphs
DockMechanicalCounter { value: 59; text: "0:59" })",
                                    {}, QSize(80, 20));
    ASSERT_TRUE(counter) << view.warnings.join('\n').toStdString();
    EXPECT_EQ(faces(counter).made, 9) << "eight places' faces and one separator";
    EXPECT_EQ(faces(counter).shown, 4);

    counter->setProperty("value", 3600);
    counter->setProperty("text", QStringLiteral("1:00:00"));
    EXPECT_EQ(faces(counter).made, 10) << "two separators";
    EXPECT_EQ(faces(counter).shown, 7);
    EXPECT_TRUE(view.warnings.isEmpty()) << view.warnings.join('\n').toStdString();
}

} // namespace
} // namespace korvel

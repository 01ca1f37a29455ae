/*
 * Checks that replaceFollowed swaps the object held in a QPointer, returns whether it changed, and
 * on a change cuts only the connections that run from the old object to the given follower.
 */
#include "Core/FollowedObject.h"

#include <gtest/gtest.h>

using namespace korvel;

TEST(FollowedObject, SwitchingDropsTheOldObjectsConnectionsToTheFollowerAlone)
{
    QObject first, second, follower, bystander;
    QPointer<QObject> followed;
    int followerHeard = 0, bystanderHeard = 0;

    ASSERT_TRUE(replaceFollowed(followed, &first, &follower));
    QObject::connect(&first, &QObject::objectNameChanged, &follower, [&] { ++followerHeard; });
    QObject::connect(&first, &QObject::objectNameChanged, &bystander, [&] { ++bystanderHeard; });

    // The same object again: nothing changes, its connections stay.
    EXPECT_FALSE(replaceFollowed(followed, &first, &follower));
    first.setObjectName(QStringLiteral("a"));
    EXPECT_EQ(followerHeard, 1);

    EXPECT_TRUE(replaceFollowed(followed, &second, &follower));
    EXPECT_EQ(followed, &second);
    first.setObjectName(QStringLiteral("b"));
    EXPECT_EQ(followerHeard, 1);
    // The bystander heard both renames, "a" and "b", so its connection to first outlived the
    // switch.
    EXPECT_EQ(bystanderHeard, 2);

    EXPECT_TRUE(replaceFollowed(followed, nullptr, &follower));
    EXPECT_TRUE(followed.isNull());
}

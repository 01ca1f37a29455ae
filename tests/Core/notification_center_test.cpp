/*
 * Checks that posts to a notification centre arrive later through the event loop, in post order,
 * on the main thread, and only while the observer's context lives. Since post itself calls no
 * observer, the tests pump events before they look at what was delivered.
 */
#include "Core/NotificationCenter.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QThread>
#include <QUuid>

#include <memory>
#include <thread>
#include <vector>

using namespace korvel;

TEST(NotificationCenter, DeliversLaterInPostOrderToTheObserversOfThatName)
{
    NotificationCenter centre;
    QObject context;
    std::vector<QString> seen;
    centre.observe(QStringLiteral("KorvelOpenMeeting"), &context,
                   [&](const QVariant& object) { seen.push_back(object.toUuid().toString()); });
    centre.observe(QStringLiteral("KorvelShowReminders"), &context,
                   [&](const QVariant& object) { seen.push_back(QStringLiteral("reminders ") + object.toString()); });

    const QUuid first = QUuid::createUuid();
    const QUuid second = QUuid::createUuid();
    centre.post(QStringLiteral("KorvelOpenMeeting"), first);
    centre.post(QStringLiteral("KorvelSomethingElse"), 1);
    centre.post(QStringLiteral("KorvelShowReminders"));
    centre.post(QStringLiteral("KorvelOpenMeeting"), second);
    EXPECT_TRUE(seen.empty()) << "never delivered inside post";

    ASSERT_TRUE(test::pumpUntil([&] { return seen.size() == 3; }));
    // pumpUntil can stop once three deliveries are in; this further round would bring out a
    // fourth, such as one wrongly made for the name without an observer.
    test::deliverPostedCalls();
    // The reminders post carries no object, so its variant converts to an empty string and only
    // the prefix remains.
    EXPECT_EQ(seen, (std::vector<QString>{first.toString(), QStringLiteral("reminders "), second.toString()}));
}

TEST(NotificationCenter, PostsFromAnyThreadReachObserversOnTheMainThread)
{
    NotificationCenter centre;
    QObject context;
    // The vector has no lock because the callbacks are expected to run on this thread, not on the
    // posting one.
    std::vector<QThread*> threads;
    centre.observe(QStringLiteral("KorvelSearchMeetings"), &context,
                   [&](const QVariant&) { threads.push_back(QThread::currentThread()); });
    std::thread poster([&] {
        for (int i = 0; i < 3; ++i)
            centre.post(QStringLiteral("KorvelSearchMeetings"));
    });
    poster.join();
    ASSERT_TRUE(test::pumpUntil([&] { return threads.size() == 3; }));
    for (QThread* thread : threads)
        EXPECT_EQ(thread, QThread::currentThread());
}

TEST(NotificationCenter, AnObserverGoesWithItsContext)
{
    NotificationCenter centre;
    auto context = std::make_unique<QObject>();
    int calls = 0;
    centre.observe(QStringLiteral("KorvelShowReminders"), context.get(), [&](const QVariant&) { ++calls; });
    centre.post(QStringLiteral("KorvelShowReminders"));
    context.reset(); // destroyed while the post is queued
    centre.post(QStringLiteral("KorvelShowReminders"));
    test::deliverPostedCalls();
    // Zero covers both the post queued before the context died and the one made afterwards.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(&NotificationCenter::shared(), &NotificationCenter::shared());
    EXPECT_EQ(NotificationCenter::shared().thread(), QThread::currentThread());
}

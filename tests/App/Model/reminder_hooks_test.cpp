/*
 * Checks the two hooks that lead from a reminder to its meeting: one returns the meeting title,
 * the other posts the link as a notification. Both use the lookup function given to the factory,
 * which here knows a single reminder id.
 */
#include "App/Model/KorvelReminderHooks.h"
#include "Core/NotificationCenter.h"
#include "Meetings/Model/MeetingNotifications.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace korvel;

TEST(RemindersMeetingHooks, LinkedRemindersGiveTheMeetingTitleAndPostTheirLinkOnce)
{
    // Without a lookup both hooks stay empty functions, so they have to be tested before a call;
    // calling an empty std::function throws.
    EXPECT_FALSE(makeRemindersMeetingHooks(nullptr).meetingTitleForReminder);
    EXPECT_FALSE(makeRemindersMeetingHooks(nullptr).openMeetingNotes);

    const MeetingActionReminderLink link{QUuid::createUuid(), QStringLiteral("action-1"), QStringLiteral("Design review"),
                                         QStringLiteral("Send the mock-ups")};
    const RemindersMeetingHooks hooks = makeRemindersMeetingHooks([&](const QString& reminderID) {
        return reminderID == QStringLiteral("linked") ? std::optional(link) : std::nullopt;
    });
    QList<MeetingActionReminderLink> posted;
    QObject context;
    NotificationCenter::shared().observe(kOpenMeetingActionNotification, &context, [&](const QVariant& object) {
        posted << object.value<MeetingActionReminderLink>();
    });

    EXPECT_EQ(hooks.meetingTitleForReminder(QStringLiteral("linked")), QStringLiteral("Design review"));
    EXPECT_EQ(hooks.meetingTitleForReminder(QStringLiteral("other")), std::nullopt);
    hooks.openMeetingNotes(QStringLiteral("other"));
    hooks.openMeetingNotes(QStringLiteral("linked"));
    // Notifications are queued calls: once those posted are delivered, every one is in.
    test::deliverPostedCalls();
    // Two notes were opened but one link arrives: the reminder without a link posts nothing.
    EXPECT_EQ(posted, QList<MeetingActionReminderLink>{link});
}

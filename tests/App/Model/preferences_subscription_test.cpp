/*
 * Checks that PreferencesSubscription hands over preference values later, through queued calls,
 * and just when they differ under a comparison supplied by the caller. The fixture compares the
 * transcription language and records what is delivered, so each test makes its changes first, sees
 * nothing, then pumps the queue.
 */
#include "App/Model/PreferencesSubscription.h"
#include "Core/UserDefaults.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

using Values = KorvelPreferences::Values;

bool sameLanguage(const Values& a, const Values& b) { return a.transcriptionLanguage == b.transcriptionLanguage; }

struct SubscriptionFixture {
    MemoryUserDefaults defaults;
    KorvelPreferences preferences{defaults};
    QStringList delivered;
    // The callback captures `this`, so the fixture must stay where it was built. As the last
    // member, the subscription is destroyed before the list it writes to and the preferences it
    // watches.
    std::unique_ptr<PreferencesSubscription> subscription = std::make_unique<PreferencesSubscription>(
        preferences, sameLanguage, [this](const Values& values) { delivered << values.transcriptionLanguage; });

    void setLanguage(const char* code)
    {
        preferences.update([&](Values& v) { v.transcriptionLanguage = QString::fromLatin1(code); });
    }
};

TEST(PreferencesSubscription, DeliversEachDifferentValueLaterAndInOrder)
{
    SubscriptionFixture f;
    test::deliverPostedCalls();
    EXPECT_TRUE(f.delivered.isEmpty()) << "the value at subscription is only the baseline";

    f.setLanguage("de-DE");
    f.preferences.update([](Values& v) { v.peekDuration = 7; }); // same by `same`: passed over
    f.setLanguage("de-DE");
    // Two distinct changes are pending at once, and both values must arrive instead of just the
    // newest.
    f.setLanguage("fr-FR");
    EXPECT_TRUE(f.delivered.isEmpty()) << "delivered inside the assignment";
    test::deliverPostedCalls();
    EXPECT_EQ(f.delivered, (QStringList{"de-DE", "fr-FR"}));

    // Compared with the last value seen, not with the first.
    f.delivered.clear();
    f.setLanguage("de-DE");
    test::deliverPostedCalls();
    EXPECT_EQ(f.delivered, QStringList{"de-DE"});
}

TEST(PreferencesSubscription, DestroyingItCancelsDeliveriesStillPending)
{
    SubscriptionFixture f;
    f.setLanguage("de-DE");
    f.subscription.reset();
    test::deliverPostedCalls();
    EXPECT_TRUE(f.delivered.isEmpty());
}

} // namespace
} // namespace korvel

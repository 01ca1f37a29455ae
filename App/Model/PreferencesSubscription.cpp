/*
 * Filters preference changes against the last value seen and posts the remaining ones to the
 * subscriber.
 */
#include "App/Model/PreferencesSubscription.h"

#include "Core/MainThread.h"

namespace korvel {

PreferencesSubscription::PreferencesSubscription(KorvelPreferences& preferences, Same same, Deliver deliver)
    : m_same(std::move(same)), m_deliver(std::move(deliver)), m_last(preferences.values())
{
    connect(&preferences, &KorvelPreferences::valuesChanged, this,
            [this, &preferences] { receive(preferences.values()); });
}

void PreferencesSubscription::receive(const Values& values)
{
    if (m_same(m_last, values))
        return;
    // The baseline moves before delivery, so when `m_same` tells A from B, going A, B, A posts
    // both B and A.
    m_last = values;
    postTo(this, [this, values] { m_deliver(values); });
}

} // namespace korvel

#include "moc_PreferencesSubscription.cpp"

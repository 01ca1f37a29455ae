#pragma once
// Follows the preferences' value: a new value that `same` finds equal to the last one seen
// is passed over; any other is delivered on a later turn of the main run loop. The value
// present at subscription only sets the baseline. Destroying the subscription cancels
// deliveries still pending.

#include "Shared/Preferences/KorvelPreferences.h"

#include <QObject>

#include <functional>

namespace korvel {

class PreferencesSubscription final : public QObject {
    Q_OBJECT
public:
    using Values = KorvelPreferences::Values;
    using Same = std::function<bool(const Values&, const Values&)>;
    using Deliver = std::function<void(const Values&)>;

    PreferencesSubscription(KorvelPreferences& preferences, Same same, Deliver deliver);

private:
    void receive(const Values& values);

    Same m_same;
    Deliver m_deliver;
    Values m_last;
};

} // namespace korvel

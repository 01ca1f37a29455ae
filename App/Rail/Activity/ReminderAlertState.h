#pragma once
// Which reminder alarms are due to pop out of the rail, and which were already presented,
// kept across launches in the user defaults so every alarm is presented at most once.
// Alarms before the first run on this account (the activation baseline) never alert; an
// alarm stays due for 86 400 s. Main thread only.

#include "Core/ReferenceDate.h"
#include "App/Rail/Activity/ReminderDueSnapshot.h"

#include <QString>

#include <map>
#include <vector>

namespace korvel {

class UserDefaults;

class ReminderAlertState {
public:
    static constexpr const char* deliveriesKey = "korvel.reminder-alerts.deliveries-v1";
    static constexpr const char* baselineKey = "korvel.reminder-alerts.activation-baseline-v1";
    // How long an alarm stays due, and how long its delivery is remembered.
    static constexpr double retention = 86400;

    // Loads the baseline (storing `now` when there is none or it is not a date) and the
    // deliveries, dropping and writing away those older than the retention.
    ReminderAlertState(UserDefaults& defaults, ReferenceDate now);

    // Replaces the known alarms; drops old deliveries, writing them only when the alarms changed.
    void update(const std::vector<ReminderDueSnapshot>& snapshots, ReferenceDate now);
    // The known alarms due at `now` and not presented yet, by alarm date, then id; records nothing.
    std::vector<ReminderDueSnapshot> dueReminders(ReferenceDate now, bool isUserPresent, bool priorityActive);
    // Records as presented at `now` each given alarm that is known unchanged, due and not
    // presented yet; writes the deliveries when any was accepted and returns those, in order.
    std::vector<ReminderDueSnapshot> markPresented(const std::vector<ReminderDueSnapshot>& snapshots,
                                                   ReferenceDate now);

    ReferenceDate activationBaseline() const { return m_baseline; }

    // The UTF-8 byte count of the id, ":", the id, ":", and the bits of the alarm's seconds
    // since 1970 as a double, in lower-case hexadecimal.
    static QString identityKey(const ReminderDueSnapshot& snapshot);

private:
    bool isDue(const ReminderDueSnapshot& snapshot, ReferenceDate now) const;
    void pruneDeliveries(ReferenceDate now, bool persist);
    void writeDeliveries();

    UserDefaults& m_defaults;
    ReferenceDate m_baseline;
    std::map<QString, ReminderDueSnapshot> m_snapshots;
    std::map<QString, double> m_deliveries;
};

} // namespace korvel

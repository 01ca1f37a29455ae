/*
 * Matches the known alarms against a persisted record of deliveries, both keyed by reminder id and
 * exact alarm time. update() replaces the known alarms, dueReminders() lists candidates without
 * recording them, and markPresented() checks each again before recording it. A caller therefore
 * has to present what markPresented() returns, not what it passed in. Old deliveries are pruned
 * along the way, though not every pruning is written out.
 */
#include "App/Rail/Activity/ReminderAlertState.h"

#include "Core/Text/CanonicalEquivalence.h"
#include "Core/UserDefaults.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace korvel {

namespace {

std::map<QString, double> readDeliveries(const UserDefaults& defaults)
{
    std::map<QString, double> deliveries;
    const std::optional<Json> stored = defaults.value(QString::fromLatin1(ReminderAlertState::deliveriesKey));
    if (!stored || !stored->is_object())
        return deliveries;
    for (const auto& [key, value] : stored->items()) {
        if (value.is_number())
            deliveries.emplace(toQString(key), value.get<double>());
    }
    return deliveries;
}

// Ids in the order of their Unicode scalar values once canonically composed.
bool idPrecedes(const QString& a, const QString& b)
{
    // Compared as code points because UTF-16 units would put U+1F600, stored as surrogates, before
    // U+FFFD.
    const QList<uint> left = composed(a).toUcs4();
    const QList<uint> right = composed(b).toUcs4();
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
}

} // namespace

ReminderAlertState::ReminderAlertState(UserDefaults& defaults, ReferenceDate now) : m_defaults(defaults)
{
    const QString baselineKeyText = QString::fromLatin1(baselineKey);
    if (const std::optional<double> stored = m_defaults.numberValue(baselineKeyText)) {
        m_baseline = ReferenceDate{*stored};
    } else {
        m_baseline = now;
        // Stored at once so that the next launch compares alarms with the same baseline.
        m_defaults.setValue(baselineKeyText, toJson(now));
    }
    m_deliveries = readDeliveries(m_defaults);
    pruneDeliveries(now, true);
}

QString ReminderAlertState::identityKey(const ReminderDueSnapshot& snapshot)
{
    // The exact bits make a moved alarm a new identity, and the byte count keeps ids containing a
    // colon unambiguous. Id "abc" at 1 s gives "3:abc:3ff0000000000000".
    const auto bits = std::bit_cast<std::uint64_t>(snapshot.alarmDate.unixSeconds());
    return QString::number(snapshot.id.toUtf8().size()) + u':' + snapshot.id + u':' + QString::number(bits, 16);
}

bool ReminderAlertState::isDue(const ReminderDueSnapshot& snapshot, ReferenceDate now) const
{
    // Both ends are inclusive: an alarm exactly at the baseline or exactly 86400 s old is still
    // due.
    return snapshot.alarmDate >= m_baseline && snapshot.alarmDate <= now
        && now.secondsSince(snapshot.alarmDate) <= retention;
}

void ReminderAlertState::pruneDeliveries(ReferenceDate now, bool persist)
{
    const double cutoff = now.unixSeconds() - retention;
    // The negated test also drops a time that is not a number. An alarm is never presented before
    // its date, so its delivery outlasts the time it is due: alarm at 0, presented at 100, due
    // until 86400, remembered until 86500.
    const auto removed = std::erase_if(m_deliveries, [cutoff](const auto& entry) { return !(entry.second >= cutoff); });
    if (removed > 0 && persist)
        writeDeliveries();
}

void ReminderAlertState::writeDeliveries()
{
    Json object = Json::object();
    for (const auto& [key, presentedAt] : m_deliveries)
        object[toStdString(key)] = presentedAt;
    m_defaults.setValue(QString::fromLatin1(deliveriesKey), object);
}

void ReminderAlertState::update(const std::vector<ReminderDueSnapshot>& snapshots, ReferenceDate now)
{
    std::map<QString, ReminderDueSnapshot> next;
    // Of two snapshots with the same id and alarm time, the later one in the list wins.
    for (const ReminderDueSnapshot& snapshot : snapshots)
        next.insert_or_assign(identityKey(snapshot), snapshot);
    const bool replaced = next != m_snapshots;
    if (replaced)
        m_snapshots = std::move(next);
    pruneDeliveries(now, replaced);
}

std::vector<ReminderDueSnapshot> ReminderAlertState::dueReminders(ReferenceDate now, bool isUserPresent,
                                                                  bool priorityActive)
{
    pruneDeliveries(now, false);
    std::vector<ReminderDueSnapshot> due;
    // Nothing is recorded here, so alarms held back stay due and can appear in a later call within
    // their retention.
    if (!isUserPresent || priorityActive)
        return due;
    for (const auto& [key, snapshot] : m_snapshots) {
        if (isDue(snapshot, now) && !m_deliveries.contains(key))
            due.push_back(snapshot);
    }
    std::sort(due.begin(), due.end(), [](const ReminderDueSnapshot& a, const ReminderDueSnapshot& b) {
        if (a.alarmDate != b.alarmDate)
            return a.alarmDate < b.alarmDate;
        return idPrecedes(a.id, b.id);
    });
    return due;
}

std::vector<ReminderDueSnapshot> ReminderAlertState::markPresented(const std::vector<ReminderDueSnapshot>& snapshots,
                                                                   ReferenceDate now)
{
    pruneDeliveries(now, false);
    std::vector<ReminderDueSnapshot> accepted;
    for (const ReminderDueSnapshot& snapshot : snapshots) {
        const QString key = identityKey(snapshot);
        const auto known = m_snapshots.find(key);
        // A snapshot whose title has changed since is refused, as is a second copy in the same
        // list, because the first is already recorded.
        if (known == m_snapshots.end() || !(known->second == snapshot) || !isDue(snapshot, now)
            || m_deliveries.contains(key))
            continue;
        m_deliveries[key] = now.unixSeconds();
        accepted.push_back(snapshot);
    }
    if (!accepted.empty())
        writeDeliveries();
    return accepted;
}

} // namespace korvel

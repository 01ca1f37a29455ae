/*
 * Checks the record that decides which reminder alarms are due and which were already presented.
 * The state is created over a user defaults store and keeps two things there: the baseline before
 * which alarms are ignored, and the deliveries with their times. update() supplies the current
 * alarms, dueReminders() selects among them, and markPresented() accepts due ones and stores them
 * so that they do not come up again, even after a restart. Since the stored form and the number of
 * writes are part of what is checked, the tests use a defaults store that counts writes.
 */
#include "Core/UserDefaults.h"
#include "App/Rail/Activity/ReminderAlertState.h"

#include <gtest/gtest.h>

#include <ostream>

namespace korvel {

// Lets GoogleTest print a snapshot readably when a comparison fails. It is found through the
// namespace of its argument, so it must stay outside the unnamed namespace below.
void PrintTo(const ReminderDueSnapshot& s, std::ostream* out)
{
    *out << "{" << s.id.toStdString() << ", " << s.title.toStdString() << ", " << s.alarmDate.seconds << "}";
}

namespace {

// The user defaults in memory, counting the writes of each key.
class CountingDefaults final : public UserDefaults {
public:
    std::optional<Json> value(const QString& key) const override { return m_memory.value(key); }
    void setValue(const QString& key, const Json& value) override
    {
        // Counts each call, even one that stores an equal value, so a needless write shows up.
        // Removals are not counted.
        ++writes[key];
        m_memory.setValue(key, value);
    }
    void remove(const QString& key) override { m_memory.remove(key); }
    QStringList keys() const override { return m_memory.keys(); }

    // A key that was never written reads as 0, the default of QMap::value().
    int deliveryWrites() const { return writes.value(ReminderAlertState::deliveriesKey); }

    QMap<QString, int> writes;

private:
    MemoryUserDefaults m_memory;
};

const ReferenceDate kStart = ReferenceDate::fromUnixSeconds(1767225600); // 2026-01-01 00:00 UTC

ReminderDueSnapshot alarm(const QString& id, double offset, const QString& title = "Pay rent")
{
    return {id, title, kStart.addingSeconds(offset)};
}

TEST(ReminderAlertState, IdentityKeys)
{
    struct Case {
        QString id;
        QString key;
    };
    // A key is the id's length in UTF-8 bytes, the id, and the bits of the alarm's Unix time as a
    // double in hexadecimal. "é" counts as 2, and the length keeps an id with a colon, such as
    // "x:y", unambiguous. The title plays no part.
    const Case cases[] = {
        {"abc", "3:abc:41da556e40000000"},
        {QString::fromUtf8("é"), QString::fromUtf8("2:é:41da556e40000000")},
        {"x:y", "3:x:y:41da556e40000000"},
        {"", "0::41da556e40000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReminderAlertState::identityKey({c.id, "title is not part of it", kStart}), c.key);
    // Zero seconds shows that the hexadecimal part is not padded with leading zeros.
    EXPECT_EQ(ReminderAlertState::identityKey({"abc", "", ReferenceDate::fromUnixSeconds(0)}), "3:abc:0");
}

TEST(ReminderAlertState, TheBaselineIsWrittenOnceAndReplacedWhenItIsNotADate)
{
    CountingDefaults defaults;
    ReminderAlertState first(defaults, kStart);
    // The later start date is ignored because a valid baseline is already stored, and reading it
    // causes no second write.
    ReminderAlertState second(defaults, kStart.addingSeconds(500));
    EXPECT_EQ(second.activationBaseline(), kStart);
    EXPECT_EQ(defaults.writes.value(ReminderAlertState::baselineKey), 1);
    EXPECT_EQ(defaults.value(ReminderAlertState::baselineKey), toJson(kStart));

    // A stored string cannot be read as a date, so the next state starts over from its own start
    // date and writes that.
    defaults.setValue(ReminderAlertState::baselineKey, "yesterday");
    ReminderAlertState third(defaults, kStart.addingSeconds(900));
    EXPECT_EQ(third.activationBaseline(), kStart.addingSeconds(900));
    EXPECT_EQ(defaults.value(ReminderAlertState::baselineKey), toJson(kStart.addingSeconds(900)));
}

TEST(ReminderAlertState, AlarmsAreDueFromTheBaselineForADay)
{
    CountingDefaults defaults;
    ReminderAlertState state(defaults, kStart);
    state.update({alarm("before", -1), alarm("baseline", 0), alarm("later", 100)}, kStart);
    struct Case {
        double now;
        QStringList due;
    };
    // An alarm is due from its own date until 86400 s later, both ends included: the one at 0
    // drops out at 86401, the one at 100 at 86501. The one at -1 lies before the baseline and is
    // never due.
    const Case cases[] = {
        {0, {"baseline"}},
        {99, {"baseline"}},
        {100, {"baseline", "later"}},
        {86400, {"baseline", "later"}},
        {86401, {"later"}},
        {86500, {"later"}},
        {86501, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        QStringList due;
        for (const ReminderDueSnapshot& s : state.dueReminders(kStart.addingSeconds(c.now), true, false))
            due << s.id;
        EXPECT_EQ(due, c.due);
    }
    // Either flag alone empties the result, although two alarms are due at 200 s.
    EXPECT_TRUE(state.dueReminders(kStart.addingSeconds(200), false, false).empty());
    EXPECT_TRUE(state.dueReminders(kStart.addingSeconds(200), true, true).empty());
}

TEST(ReminderAlertState, DueAlarmsAreOrderedByDateThenByCodePoint)
{
    CountingDefaults defaults;
    ReminderAlertState state(defaults, kStart);
    // U+FF21 sorts before U+1F600 by code point, though not by UTF-16 code unit.
    const QString fullwidthA = QString(QChar(0xFF21));
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    // "z" is 5 s earlier and so comes first despite its letter; the other four share a date and
    // are ordered by id alone.
    state.update({alarm(emoji, 10), alarm("b", 10), alarm(fullwidthA, 10), alarm("z", 5), alarm("a", 10)}, kStart);
    QStringList due;
    for (const ReminderDueSnapshot& s : state.dueReminders(kStart.addingSeconds(20), true, false))
        due << s.id;
    EXPECT_EQ(due, (QStringList{"z", "a", "b", fullwidthA, emoji}));
}

TEST(ReminderAlertState, MarkPresentedAcceptsOnlyKnownUnchangedDueAlarmsOnce)
{
    CountingDefaults defaults;
    ReminderAlertState state(defaults, kStart);
    const ReminderDueSnapshot rent = alarm("R1", 10);
    const ReminderDueSnapshot later = alarm("R2", 500);
    state.update({rent, later}, kStart);
    const ReferenceDate now = kStart.addingSeconds(20);

    // Three reasons for refusal in one call: a title that differs from the known alarm, an id that
    // is not in the list, and an alarm at 500 s that is not due at 20 s.
    EXPECT_TRUE(state.markPresented({alarm("R1", 10, "Pay the rent"), alarm("R9", 10), later}, now).empty());
    EXPECT_EQ(defaults.deliveryWrites(), 0) << "nothing accepted, nothing written";

    // The same alarm given twice in one call is accepted once and causes one write.
    EXPECT_EQ(state.markPresented({rent, rent}, now), std::vector<ReminderDueSnapshot>{rent});
    EXPECT_EQ(defaults.deliveryWrites(), 1);
    EXPECT_TRUE(state.dueReminders(now, true, false).empty());
    const Json stored = *defaults.value(ReminderAlertState::deliveriesKey);
    // The stored value is the time of presentation, 20 s after the start, and not the alarm's own
    // date at 10 s, which is already part of the key.
    EXPECT_EQ(stored, Json({{"2:R1:41da556e42800000", now.unixSeconds()}}));

    // After a restart the delivery is still known.
    ReminderAlertState restarted(defaults, now);
    // The stored baseline is still the original start, so the alarm at 10 s would count as due
    // again. Only the delivery read back from the defaults holds it off.
    restarted.update({rent, later}, now);
    EXPECT_TRUE(restarted.dueReminders(now, true, false).empty());
    EXPECT_TRUE(restarted.markPresented({rent}, now).empty());
}

TEST(ReminderAlertState, DeliveriesAreWrittenWholeAndOnlyWhenTheRecordSaysSo)
{
    const double day = ReminderAlertState::retention;
    CountingDefaults defaults;
    // "old" is one second past the retention and is dropped, while "a" is exactly at the limit and
    // stays. "text" has no usable time and is dropped too.
    defaults.setValue(ReminderAlertState::deliveriesKey,
                      Json({{"old", kStart.unixSeconds() - day - 1}, {"a", kStart.unixSeconds() - day},
                            {"b", kStart.unixSeconds() - day + 20}, {"text", "not a number"}}));
    // Filling the store went through the counter as well, so it is reset to count only the writes
    // of the state.
    defaults.writes.clear();

    // Creation drops what is older than a day and writes the whole record.
    ReminderAlertState state(defaults, kStart);
    EXPECT_EQ(defaults.deliveryWrites(), 1);
    EXPECT_EQ(*defaults.value(ReminderAlertState::deliveriesKey),
              Json({{"a", kStart.unixSeconds() - day}, {"b", kStart.unixSeconds() - day + 20}}));

    // A new list that drops nothing writes nothing; an unchanged list writes nothing even
    // when a delivery leaves memory.
    state.update({alarm("R1", 10)}, kStart);
    // At 10 s "a" is older than a day and leaves memory, but the list is the same, so the store
    // keeps its outdated entry for now.
    state.update({alarm("R1", 10)}, kStart.addingSeconds(10));
    EXPECT_EQ(defaults.deliveryWrites(), 1);

    // A replaced list writes the record as pruned by then.
    state.update({alarm("R1", 10, "Pay rent today")}, kStart.addingSeconds(30));
    // The changed title makes this a new list. By 30 s "b" has also passed the limit, by 10 s, so
    // the one write leaves an empty record.
    EXPECT_EQ(defaults.deliveryWrites(), 2);
    EXPECT_EQ(*defaults.value(ReminderAlertState::deliveriesKey), Json::object());
}

} // namespace
} // namespace korvel

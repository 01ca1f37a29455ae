/*
 * Holds the texts and decisions of the reminders view as functions of their arguments, apart from
 * translation, with no access to the store. The connection state decides between the prompt and
 * the reminders, and the selected identifier then decides between detail and list. Due dates are
 * judged by whether they carry a time, both in their wording and in when they become overdue. The
 * Composer methods cover opening, closing and clearing the new-reminder fields.
 */
#include "Modules/Reminders/RemindersViewRules.h"

#include "Core/Locale/DateFormatting.h"

#include <QCoreApplication>

namespace korvel::reminders_view {

namespace {
QString tr(const char* text, const char* comment = nullptr)
{
    return QCoreApplication::translate("RemindersModuleView", text, comment);
}
} // namespace

QString displayTitle(const Reminder& reminder)
{
    return reminder.hasTitle ? reminder.title : tr("Untitled reminder");
}

QString dueLabel(const Reminder& reminder, ReferenceDate date, const QLocale& locale, const QTimeZone& zone)
{
    return formatDate(date, reminder.dueHasTime ? QStringLiteral("MMMdjmm") : QStringLiteral("MMMd"), locale, zone);
}

bool isOverdue(const Reminder& reminder, ReferenceDate date, ReferenceDate now, const QTimeZone& zone)
{
    return OverdueCheck(now, zone)(reminder, date);
}

// Today begins at the start of the day in `zone`, not in UTC: at 23:30 UTC on 4 March, a zone two
// hours ahead is already on 5 March, so today began at 22:00 UTC.
OverdueCheck::OverdueCheck(ReferenceDate now, const QTimeZone& zone)
    : m_now(now)
    , m_startOfToday(ReferenceDate::fromDateTime(now.toDateTime().toTimeZone(zone).date().startOfDay(zone)))
{
}

bool OverdueCheck::operator()(const Reminder& reminder, ReferenceDate date) const
{
    // With a time, a reminder due at 14:00 is overdue just after 14:00. Without one, it stays
    // current through its whole day and becomes overdue when the next day starts.
    return date < (reminder.dueHasTime ? m_now : m_startOfToday);
}

QString detailDate(const Reminder& reminder, ReferenceDate date, const QLocale& locale, const QTimeZone& zone)
{
    return formatDate(date, DateStyle::mediumStyle, reminder.dueHasTime ? DateStyle::shortStyle : DateStyle::none,
                      locale, zone);
}

ConnectionPrompt connectionPrompt(RemindersConnectionState state)
{
    using State = RemindersConnectionState;
    // Fields not set below keep the defaults of ConnectionPrompt; only the connecting state
    // switches `enabled` off.
    ConnectionPrompt prompt;
    if (state == State::denied) {
        prompt.explanation = tr("Allow Reminders access in system settings to see your lists here.");
        prompt.buttonTitle = tr("Open Settings");
        prompt.opensSettings = true;
        return prompt;
    }
    prompt.explanation = tr("Bring your Reminders here. Add a thought, set a date, check it off.");
    if (state == State::connecting) {
        prompt.buttonTitle = tr("Connecting…");
        prompt.showsSpinner = true;
        prompt.enabled = false;
    } else {
        prompt.buttonTitle = tr("Connect Reminders");
    }
    return prompt;
}

ScreenChoice chooseScreen(RemindersConnectionState state, const std::vector<Reminder>& reminders,
                          const std::optional<QString>& selectedReminderID)
{
    if (state != RemindersConnectionState::connected)
        return {Screen::prompt, std::nullopt};
    // A selected identifier that matches no reminder falls through to the list. The index returned
    // refers to `reminders` as passed in, so it holds only while that vector is unchanged.
    if (selectedReminderID) {
        for (std::size_t index = 0; index < reminders.size(); ++index) {
            if (reminders[index].calendarItemIdentifier == *selectedReminderID)
                return {Screen::detail, index};
        }
    }
    return {Screen::list, std::nullopt};
}

bool selectionIsStale(const QStringList& identifiers, const std::optional<QString>& selectedReminderID)
{
    return selectedReminderID && !identifiers.contains(*selectedReminderID);
}

bool canAdd(const QString& title, const QString& listID)
{
    // Trimming is for the test only: a title of three spaces is refused, while the stored title
    // keeps its spaces.
    return !title.trimmed().isEmpty() && !listID.isEmpty();
}

QString countText(int count)
{
    return tr("%1 to do").arg(count);
}

QString emptyStateText(bool hasLists)
{
    return hasLists ? tr("Nothing left to do in this list.") : tr("Create a list in Reminders to get started.");
}

QString completeLabel(const Reminder& reminder)
{
    if (!reminder.hasTitle)
        return tr("Complete reminder");
    // A single arg call does not scan the text it inserts, so a title that itself contains "%1"
    // appears unchanged.
    return tr("Complete %1", "Accessibility label for marking the named reminder complete").arg(reminder.title);
}

QString openLabel(const Reminder& reminder)
{
    return tr("Open reminder: %1").arg(displayTitle(reminder));
}

void Composer::toggle(const QString& defaultListID)
{
    // The default list is taken on opening only. Closing keeps the title, so reopening shows it
    // again, but with the list reset to the default.
    if (!isComposing)
        listID = defaultListID;
    isComposing = !isComposing;
}

std::optional<ReferenceDate> Composer::chosenDate() const
{
    return hasDueDate ? std::optional(dueDate) : std::nullopt;
}

void Composer::added(const std::optional<QString>& identifier)
{
    // No identifier means the add failed, so the fields stay. After a success dueDate keeps its
    // value but is ignored until hasDueDate is set again.
    if (!identifier)
        return;
    title.clear();
    hasDueDate = false;
    isComposing = false;
}

} // namespace korvel::reminders_view

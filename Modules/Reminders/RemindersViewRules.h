#pragma once
// The texts, date texts and enable rules of the reminders module view, and the composer's
// state across openings. Pure functions of their arguments; the view model calls them.

#include "Modules/Reminders/Reminder.h"
#include "Modules/Reminders/RemindersStore.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <optional>
#include <vector>

namespace korvel::reminders_view {

// "Untitled reminder" for a reminder without a title; an empty title stays empty.
QString displayTitle(const Reminder& reminder);
// A row's due text: abbreviated month and day, with hour and minute when the due date has a time.
QString dueLabel(const Reminder& reminder, ReferenceDate date, const QLocale& locale = QLocale(),
                 const QTimeZone& zone = QTimeZone::systemTimeZone());
// A timed reminder once its moment has passed; a date-only one only after its day.
bool isOverdue(const Reminder& reminder, ReferenceDate date, ReferenceDate now,
               const QTimeZone& zone = QTimeZone::systemTimeZone());
// isOverdue at one moment for many reminders: the start of that moment's day is found once.
class OverdueCheck {
public:
    OverdueCheck(ReferenceDate now, const QTimeZone& zone);
    bool operator()(const Reminder& reminder, ReferenceDate date) const;

private:
    ReferenceDate m_now;
    ReferenceDate m_startOfToday;
};
// The detail pane's due text: the abbreviated date, then the short time when the due date has one.
QString detailDate(const Reminder& reminder, ReferenceDate date, const QLocale& locale = QLocale(),
                   const QTimeZone& zone = QTimeZone::systemTimeZone());

struct ConnectionPrompt {
    QString explanation;
    QString buttonTitle;
    bool showsSpinner = false;
    bool enabled = true;
    // The button opens the folder settings instead of connecting.
    bool opensSettings = false;
};
ConnectionPrompt connectionPrompt(RemindersConnectionState state);

enum class Screen { prompt, detail, list };
struct ScreenChoice {
    Screen screen = Screen::prompt;
    // The selected reminder's index in `reminders`, for the detail screen.
    std::optional<std::size_t> selected;
};
// The prompt while not connected, else the detail of the selected reminder found among all
// fetched reminders, else the list.
ScreenChoice chooseScreen(RemindersConnectionState state, const std::vector<Reminder>& reminders,
                          const std::optional<QString>& selectedReminderID);

// After the fetched identifiers changed: whether the selection names none of them any more.
bool selectionIsStale(const QStringList& identifiers, const std::optional<QString>& selectedReminderID);

// The add button: a title that is not blank, and a list.
bool canAdd(const QString& title, const QString& listID);

QString countText(int count);
QString emptyStateText(bool hasLists);

QString completeLabel(const Reminder& reminder);
QString openLabel(const Reminder& reminder);

// The composer's fields; they outlive the card.
struct Composer {
    bool isComposing = false;
    QString title;
    QString listID;
    bool hasDueDate = false;
    ReferenceDate dueDate;

    // The new-reminder button: opening takes `defaultListID` again; nothing else changes.
    void toggle(const QString& defaultListID);
    // The date handed to the store as due date and alarm.
    std::optional<ReferenceDate> chosenDate() const;
    // The store's answer to an add: an identifier clears title and box and closes the card;
    // none keeps everything.
    void added(const std::optional<QString>& identifier);
};

} // namespace korvel::reminders_view

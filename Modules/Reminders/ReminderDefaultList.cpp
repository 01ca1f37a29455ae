/*
 * Tries the candidates in order and returns at the first writable one, so the to-do counts matter
 * only when neither given identifier names a writable list.
 */
#include "Modules/Reminders/ReminderDefaultList.h"

#include <algorithm>

namespace korvel {

QString defaultReminderListID(const std::vector<ReminderList>& lists, const QString& selected, const QString& preferred,
                              const std::map<QString, int>& todoCounts)
{
    const auto writable = [&](const QString& identifier) {
        return !identifier.isEmpty() && std::any_of(lists.begin(), lists.end(), [&](const ReminderList& list) {
            return list.allowsContentModifications && list.calendarIdentifier == identifier;
        });
    };
    if (writable(selected))
        return selected;
    if (writable(preferred))
        return preferred;
    const auto todos = [&](const ReminderList& list) {
        const auto found = todoCounts.find(list.calendarIdentifier);
        return found == todoCounts.end() ? 0 : found->second;
    };
    const ReminderList* chosen = nullptr;
    for (const ReminderList& list : lists) {
        // Being strictly greater keeps the earlier list on a tie: with counts 2, 5 and 5 the
        // second list is chosen and the third does not replace it.
        if (list.allowsContentModifications && (!chosen || todos(list) > todos(*chosen)))
            chosen = &list;
    }
    return chosen ? chosen->calendarIdentifier : QString();
}

} // namespace korvel

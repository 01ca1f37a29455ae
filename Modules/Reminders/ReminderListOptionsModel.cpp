/*
 * Builds picker rows from reminder lists and finds a title again by its row's key.
 */
#include "Modules/Reminders/ReminderListOptionsModel.h"

namespace korvel {

void ReminderListOptionsModel::setLists(const std::vector<ReminderList>& lists, const std::optional<QString>& allTitle)
{
    std::vector<QVariantMap> options;
    options.reserve(lists.size() + 1);
    // The optional is tested, not its text, so an empty title still adds the row.
    if (allTitle)
        options.push_back({{QStringLiteral("listId"), QString()}, {QStringLiteral("title"), *allTitle}});
    for (const ReminderList& list : lists)
        options.push_back({{QStringLiteral("listId"), list.calendarIdentifier}, {QStringLiteral("title"), list.title}});
    setRows(std::move(options));
}

QString ReminderListOptionsModel::titleOf(const QString& listId) const
{
    const int row = rowOf(listId);
    // The negative "not found" must be caught before the cast, which would turn it into a huge
    // index.
    return row < 0 ? QString() : rows()[size_t(row)].value(QStringLiteral("title")).toString();
}

} // namespace korvel

#include "moc_ReminderListOptionsModel.cpp"

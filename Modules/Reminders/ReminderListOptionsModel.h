#pragma once
// Reminder lists as the options of a list picker, one row each, keyed by `listId`; an empty
// id stands for "All lists" where a picker offers it.

#include "Core/KeyedMapListModel.h"
#include "Modules/Reminders/Reminder.h"

#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace korvel {

class ReminderListOptionsModel : public KeyedMapListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A reminders model owns its list options.")
public:
    explicit ReminderListOptionsModel(QObject* parent = nullptr)
        : KeyedMapListModel("listId", {"listId", "title"}, parent)
    {
    }

    // `lists` in order, after an "all lists" option titled `allTitle` when there is one.
    void setLists(const std::vector<ReminderList>& lists, const std::optional<QString>& allTitle = std::nullopt);
    // The title of the option with `listId`; empty when no option has it.
    QString titleOf(const QString& listId) const;
};

} // namespace korvel

#pragma once
// The reminders store's parts on the vdir to-do folders and a watch of them, as the application
// builds them, for the stores the tests make.

#include "Modules/Reminders/LocalRemindersStore.h"
#include "Platform/Calendar/VdirFolders.h"
#include "Platform/Calendar/VdirTodoSource.h"
#include "Platform/Calendar/VdirWatchThread.h"

#include <memory>

namespace korvel::test {

// Lists named "archive" count as read-only, also for a user who may write anywhere.
class ArchiveReadOnlyTodos : public VdirTodoSource {
public:
    std::vector<TodoList> lists(const QString& rootPath) const override
    {
        std::vector<TodoList> lists = VdirTodoSource::lists(rootPath);
        for (TodoList& list : lists)
            list.isWritable = list.isWritable && list.identifier != QLatin1String("archive");
        return lists;
    }
};

inline RemindersStoreParts vdirRemindersParts(UserDefaults& defaults, std::unique_ptr<FolderChooser> chooser,
                                              QTimeZone zone = QTimeZone::systemTimeZone(),
                                              std::unique_ptr<TodoSource> todos = std::make_unique<VdirTodoSource>())
{
    return RemindersStoreParts{defaults, std::move(chooser), std::move(todos),
                               std::make_unique<VdirWatchThread>(QStringLiteral("Reminders watch")), std::move(zone)};
}

} // namespace korvel::test

#include "Platform/Calendar/VdirTodoSource.h"

#include "Platform/Calendar/VdirFolders.h"
#include "Platform/Calendar/VdirTodos.h"

namespace korvel {

CalendarAccess VdirTodoSource::access(const QString& rootPath) const { return vdirAccess(rootPath); }

std::vector<TodoList> VdirTodoSource::lists(const QString& rootPath) const
{
    std::vector<TodoList> lists;
    // Reads no items, so it is cheaper than a scan, and an unreadable root gives no lists where
    // scan throws.
    for (const VdirCollection& collection : vdirCollections(rootPath))
        lists.push_back(TodoList{collection.name, collection.title, vdirFolderIsWritable(collection.path)});
    return lists;
}

TodoScan VdirTodoSource::scan(const QString& rootPath, const QTimeZone& zone) const { return scanTodos(rootPath, zone); }

TodoWriteResult VdirTodoSource::create(const QString& rootPath, const QString& listIdentifier, const QString& uid,
                                       const QString& title, const std::optional<QDateTime>& due,
                                       const std::optional<ReferenceDate>& alarm, ReferenceDate now)
{
    // The uid also names the file: "a1" in list "home" is later addressed as "home/a1.ics" in
    // setCompleted.
    return createTodo(rootPath, listIdentifier, uid, title, due, alarm, now);
}

TodoWriteResult VdirTodoSource::setCompleted(const QString& rootPath, const QString& itemIdentifier, bool completed,
                                             ReferenceDate now)
{
    return setTodoCompleted(rootPath, itemIdentifier, completed, now);
}

} // namespace korvel

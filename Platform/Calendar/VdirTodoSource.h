#pragma once
// TodoSource on a vdir root as todoman keeps it: each subfolder is a list ("displayname",
// else the folder name, is its title), each "*.ics" file one VTODO item (Platform/Calendar/VdirTodos.h).

#include "Platform/Calendar/TodoSource.h"

namespace korvel {

class VdirTodoSource : public TodoSource {
public:
    CalendarAccess access(const QString& rootPath) const override;
    std::vector<TodoList> lists(const QString& rootPath) const override;
    TodoScan scan(const QString& rootPath, const QTimeZone& zone) const override;
    TodoWriteResult create(const QString& rootPath, const QString& listIdentifier, const QString& uid,
                           const QString& title, const std::optional<QDateTime>& due,
                           const std::optional<ReferenceDate>& alarm, ReferenceDate now) override;
    TodoWriteResult setCompleted(const QString& rootPath, const QString& itemIdentifier, bool completed,
                                 ReferenceDate now) override;
};

} // namespace korvel

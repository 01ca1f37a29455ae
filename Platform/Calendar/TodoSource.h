#pragma once
// Where the reminders read and write their to-dos: a root folder of lists, each list a folder
// of items. The root is named with each call; every call waits on the disk, so it runs on a
// worker. Safe from any thread.

#include "Core/ReferenceDate.h"
#include "Platform/Calendar/CalendarSource.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>
#include <vector>

namespace korvel {

struct TodoAlarm {
    // A date-time trigger, or a relative trigger resolved against the item's DTSTART.
    std::optional<ReferenceDate> absoluteDate;
    // Seconds from the due date (negative before it) when there is no absolute date.
    double relativeOffset = 0;

    bool operator==(const TodoAlarm&) const = default;
};

struct TodoList {
    QString identifier; // the folder name
    QString title;
    bool isWritable = false;

    bool operator==(const TodoList&) const = default;
};

struct TodoItem {
    // List and file name.
    QString itemIdentifier;
    QString listIdentifier;
    // The SUMMARY; absent when the item has none (distinct from an empty one).
    std::optional<QString> title;
    // A COMPLETED property, or STATUS COMPLETED or CANCELLED.
    bool isCompleted = false;
    // DUE; a date without a time is the start of its day.
    std::optional<ReferenceDate> dueDate;
    bool dueHasTime = false;
    std::vector<TodoAlarm> alarms;

    bool operator==(const TodoItem&) const = default;
};

struct TodoScan {
    std::vector<TodoList> lists;
    // Every item, completed ones included, in list then file order.
    std::vector<TodoItem> items;
};

struct TodoWriteResult {
    enum class Status { saved, notFound, readOnly, failed };
    Status status = Status::failed;
    // The system's reason when the write failed.
    QString error;
    // The new item's identifier after a create.
    QString itemIdentifier;
};

class TodoSource {
public:
    virtual ~TodoSource() = default;
    // Not determined for an empty root, full access for a readable folder, else denied.
    virtual CalendarAccess access(const QString& rootPath) const = 0;
    // The lists of the root by folder name, each with whether it takes new and replaced items.
    virtual std::vector<TodoList> lists(const QString& rootPath) const = 0;
    // Every list and item; floating times are read in `zone`. Broken items are skipped; a
    // root or list that cannot be read throws std::runtime_error.
    virtual TodoScan scan(const QString& rootPath, const QTimeZone& zone) const = 0;
    // Adds the item "<list>/<uid>.ics" with the title, a due date kept as local time to the
    // minute and a display alarm at `alarm`.
    virtual TodoWriteResult create(const QString& rootPath, const QString& listIdentifier, const QString& uid,
                                   const QString& title, const std::optional<QDateTime>& due,
                                   const std::optional<ReferenceDate>& alarm, ReferenceDate now) = 0;
    // Marks the item done or not done as of `now`, leaving the rest of it as it was.
    virtual TodoWriteResult setCompleted(const QString& rootPath, const QString& itemIdentifier, bool completed,
                                         ReferenceDate now) = 0;
};

} // namespace korvel

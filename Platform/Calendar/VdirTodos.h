#pragma once
// Reminders as VTODO items in vdir folders, as todoman keeps them: each subfolder of the root
// is a list ("displayname", else the folder name, is its title), each "*.ics" file one item.

#include "Core/ReferenceDate.h"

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

// Reads every list and item under `rootPath`; floating times are read in `zone`. Broken items
// are skipped; a root or list folder that cannot be read throws std::runtime_error. Any thread.
TodoScan scanTodos(const QString& rootPath, const QTimeZone& zone);

struct TodoWriteResult {
    enum class Status { saved, notFound, readOnly, failed };
    Status status = Status::failed;
    // The system's reason when the write failed.
    QString error;
    // The new item's identifier after a create.
    QString itemIdentifier;
};

// Writes "<UUID>.ics" with one VTODO (UID, DTSTAMP, SUMMARY, DUE as floating local time to
// the minute, and a display alarm at `alarm`) into the list's folder, atomically.
TodoWriteResult createTodo(const QString& rootPath, const QString& listIdentifier, const QString& title,
                           const std::optional<QDateTime>& due, const std::optional<ReferenceDate>& alarm,
                           ReferenceDate now);
// The same with the UID chosen by the caller: the item becomes "<list>/<uid>.ics".
TodoWriteResult createTodo(const QString& rootPath, const QString& listIdentifier, const QString& uid,
                           const QString& title, const std::optional<QDateTime>& due,
                           const std::optional<ReferenceDate>& alarm, ReferenceDate now);

// Reads the item afresh and rewrites only its STATUS, COMPLETED and PERCENT-COMPLETE lines,
// with a new DTSTAMP and LAST-MODIFIED at `now` and the SEQUENCE counted up; every other line
// stays byte for byte. The identifier is matched against the folders, never used as a path.
TodoWriteResult setTodoCompleted(const QString& rootPath, const QString& itemIdentifier, bool completed,
                                 ReferenceDate now);

} // namespace korvel

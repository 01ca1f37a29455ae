#pragma once
// Reminders as VTODO items in vdir folders, as todoman keeps them: each subfolder of the root
// is a list ("displayname", else the folder name, is its title), each "*.ics" file one item.

#include "Platform/Calendar/TodoSource.h"

namespace korvel {

// Reads every list and item under `rootPath`; floating times are read in `zone`. Broken items
// are skipped; a root or list folder that cannot be read throws std::runtime_error. Any thread.
TodoScan scanTodos(const QString& rootPath, const QTimeZone& zone);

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

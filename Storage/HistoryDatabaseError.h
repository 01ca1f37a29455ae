#pragma once
// Failures of the history database. The message is the sentence the user sees: one of
// ours, or SQLite's own message passed through unchanged (never for a full disk).

#include "Core/KorvelError.h"

#include <QString>

namespace korvel {

enum class HistoryDatabaseError {
    Open, // the database or its template could not be opened
    Execute, // a statement failed, or an operation's rule refused it
    Unreadable, // the file is damaged, not SQLite, or not of the schema this version accepts
    DiskFull, // a write found no room on the disk; nothing of it stays, and it can succeed once there is room
};

using HistoryDatabaseFailure = Failure<HistoryDatabaseError>;

[[noreturn]] void throwHistoryDatabaseError(HistoryDatabaseError code, const QString& message);

} // namespace korvel

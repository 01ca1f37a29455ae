#pragma once
// The Exec key of a desktop entry: a program path quoted as an Exec argument and then
// escaped as a string value, and the reverse.

#include <QString>

#include <optional>

namespace korvel {

// The value to write after "Exec=" so that the program at `path` runs with no arguments.
QString execValueForProgram(const QString& path);
// The program (first argument) of an Exec value as it appears in the file; nullopt when
// the value is empty or its quoting is broken.
std::optional<QString> programOfExecValue(const QString& value);

} // namespace korvel

#pragma once
// UUIDs travel as upper-case 36-character strings (8-4-4-4-12).

#include <QString>
#include <QUuid>

#include <optional>

namespace korvel {

inline QString uuidString(const QUuid& uuid) { return uuid.toString(QUuid::WithoutBraces).toUpper(); }
inline QString newUuidString() { return uuidString(QUuid::createUuid()); }

// Accepts either case without braces; nullopt for anything else, including the nil UUID text
// when `allowNil` is false.
std::optional<QUuid> parseUuid(const QString& text, bool allowNil = true);

} // namespace korvel

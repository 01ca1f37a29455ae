/*
 * Parses UUID text by fixing its length first, then telling a written nil UUID from a failed
 * parse.
 */
#include "Core/Uuid.h"

namespace korvel {

std::optional<QUuid> parseUuid(const QString& text, bool allowNil)
{
    if (text.size() != 36)
        return std::nullopt;
    const QUuid uuid = QUuid::fromString(text);
    if (uuid.isNull() && (!allowNil || text != QStringLiteral("00000000-0000-0000-0000-000000000000")))
        return std::nullopt;
    return uuid;
}

} // namespace korvel

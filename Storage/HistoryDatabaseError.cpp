/*
 * Raises history database failures from a code and a message.
 */
#include "Storage/HistoryDatabaseError.h"

namespace korvel {

void throwHistoryDatabaseError(HistoryDatabaseError code, const QString& message)
{
    throw HistoryDatabaseFailure(code, message);
}

} // namespace korvel

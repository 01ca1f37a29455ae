#pragma once
// The logged-in user as the system's account database knows them.

#include <QString>

namespace korvel {

// The account's full name: the passwd GECOS text before the first ",", trimmed; empty
// when the account has none.
QString accountFullName();
// The full-name part of a GECOS field.
QString fullNameFromGecos(const QString& gecos);

} // namespace korvel

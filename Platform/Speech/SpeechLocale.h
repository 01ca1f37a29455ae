#pragma once
// Matching locale identifiers ("en_GB", "en-GB", "en_GB.UTF-8", "en") by language and region.

#include <QString>
#include <QStringList>

#include <optional>

namespace korvel {

// The lower-case language code of an identifier, empty when it has none.
QString localeLanguageCode(const QString& identifier);
// The upper-case region code, empty when it has none.
QString localeRegionCode(const QString& identifier);

// The supported locale of the identifier's language, with the same region when there is
// one, else the first of that language. "C" and "POSIX" count as "en_US", and English
// without a region prefers the US.
std::optional<QString> equivalentLocale(const QStringList& supported, const QString& identifier);

} // namespace korvel

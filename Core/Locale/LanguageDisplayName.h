#pragma once
// Names of languages as the system's locale data gives them.

#include <QString>

#include <optional>

namespace korvel {

// The English name of a language code ("de" → "German", "pt" → "Portuguese"), as the
// "en_US" locale shows it; nullopt when the locale data has no name for the code.
std::optional<QString> englishLanguageDisplayName(const QString& languageCode);

// A language's name for itself ("da" → "Dansk", "zh-Hans" → "中文（简体）"), its first letter
// upper-cased by that language's rules; nullopt when the locale data has no name for it.
std::optional<QString> nativeLanguageDisplayName(const QString& languageCode);

} // namespace korvel

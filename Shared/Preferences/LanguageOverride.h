#pragma once
// The application language chosen in settings, stored under "AppleLanguages" and applied
// at start (a change takes effect after a relaunch). The one reader and writer of that key.

#include <QString>
#include <QStringList>

#include <optional>

namespace korvel {

class UserDefaults;

struct LanguageOverride {
    static constexpr const char* kDefaultsKey = "AppleLanguages";

    // The interface languages, in menu and matching order.
    static const QStringList& supported();
    // The stored language list: the entries of a non-empty array of strings, blank ones
    // dropped; empty for a missing key or any other value.
    static QStringList stored(const UserDefaults& defaults);
    // The override: the first stored language as the supported code it names, else as
    // stored; none without a stored list.
    static std::optional<QString> storedOverride(const UserDefaults& defaults);
    // Writes the one-element list [code]; an empty code removes the key. Nothing else.
    static void store(UserDefaults& defaults, const QString& languageCode);

    // The supported code `language` names: one it equals or that it continues with "-" or
    // "_". The value as given is tried first, then its full form (language-script-region).
    static std::optional<QString> supportedMatch(const QString& language);
    // The first of `languages` (most wanted first) that names a supported code; "en" when none.
    static QString bestMatch(const QStringList& languages);
    // The translation to load: the override's supported code ("en" for an override Korvel
    // has no translation for), else the best match of `systemLanguages`.
    static QString wantedTranslation(const UserDefaults& defaults, const QStringList& systemLanguages);

    // Makes the override the default locale and loads the wanted translation for the
    // desktop's languages; returns the override applied, empty when the system's stays.
    static QString apply(const UserDefaults& defaults);
    // The translation apply() loaded; "en" when none was.
    static QString loadedTranslation();
};

} // namespace korvel

#pragma once
// The application language chosen in settings, stored under "AppleLanguages" and
// applied at start (a change takes effect after a relaunch).

#include <QString>
#include <QStringList>

namespace korvel {

class UserDefaults;

struct LanguageOverride {
    static constexpr const char* kDefaultsKey = "AppleLanguages";

    // The preferred language codes stored in the defaults (a list or a single string).
    static QStringList stored(const UserDefaults& defaults);
    static void store(UserDefaults& defaults, const QString& languageCode); // empty clears it
    // Makes the first stored language the default locale and loads its translation;
    // returns the language applied, empty when the system's language stays.
    static QString apply(const UserDefaults& defaults);
};

} // namespace korvel

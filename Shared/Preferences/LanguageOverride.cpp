/*
 * Turns the language list in the user defaults into two start-up settings: the default locale and
 * the installed translation. stored() reads and checks the list, supportedMatch() reduces a
 * language name to a code Korvel has texts for, and wantedTranslation() picks between the override
 * and the desktop's languages. apply() uses these and records what it loaded in
 * g_loadedTranslation, which loadedTranslation() reports, so that answer is "en" until apply() has
 * run.
 */
#include "Shared/Preferences/LanguageOverride.h"

#include "Core/Log.h"
#include "Core/UserDefaults.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace korvel {

namespace {
QString g_loadedTranslation;

// The separator check stops a code from matching a longer word: "pt-BR" names "pt", but "den" does
// not name "de".
bool names(const QString& language, const QString& code)
{
    if (!language.startsWith(code, Qt::CaseInsensitive))
        return false;
    // An exact match has to return here, because at() below needs a character after the code.
    if (language.size() == code.size())
        return true;
    const QChar next = language.at(code.size());
    return next == u'-' || next == u'_';
}

// "pt-Latn-BR", "zh-Hant-TW": the locale's language, script and region; empty for a
// language the locale data does not know.
QString fullForm(const QString& language)
{
    const QLocale locale(language);
    if (locale.language() == QLocale::C)
        return {};
    QStringList parts{QLocale::languageToCode(locale.language())};
    if (locale.script() != QLocale::AnyScript)
        parts << QLocale::scriptToCode(locale.script());
    if (locale.territory() != QLocale::AnyTerritory)
        parts << QLocale::territoryToCode(locale.territory());
    return parts.join(u'-');
}
} // namespace

const QStringList& LanguageOverride::supported()
{
    static const QStringList codes{"en", "da", "de", "es", "fr", "it", "ja",      "ko",
                                   "nb", "nl", "pt", "sv", "tr", "vi", "zh-Hans", "zh-Hant"};
    return codes;
}

QStringList LanguageOverride::stored(const UserDefaults& defaults)
{
    const auto value = defaults.value(QLatin1String(kDefaultsKey));
    if (!value || !value->is_array() || value->empty())
        return {};
    QStringList languages;
    for (const auto& element : *value) {
        // One entry that is not a string discards the whole list, unlike a blank one, which is
        // only dropped.
        if (!element.is_string())
            return {};
        languages << toQString(element.get<std::string>());
    }
    languages.removeIf([](const QString& code) { return code.trimmed().isEmpty(); });
    return languages;
}

std::optional<QString> LanguageOverride::storedOverride(const UserDefaults& defaults)
{
    const QStringList languages = stored(defaults);
    if (languages.isEmpty())
        return std::nullopt;
    return supportedMatch(languages.first()).value_or(languages.first());
}

void LanguageOverride::store(UserDefaults& defaults, const QString& languageCode)
{
    if (languageCode.trimmed().isEmpty()) {
        defaults.remove(QLatin1String(kDefaultsKey));
        return;
    }
    defaults.setValue(QLatin1String(kDefaultsKey), Json::array({toStdString(languageCode.trimmed())}));
}

std::optional<QString> LanguageOverride::supportedMatch(const QString& language)
{
    // The full form catches names that imply a script: "zh-TW" matches no code as given, but
    // becomes "zh-Hant-TW" and so names "zh-Hant".
    for (const QString& candidate : {language, fullForm(language)}) {
        if (candidate.isEmpty())
            continue;
        for (const QString& code : supported())
            if (names(candidate, code))
                return code;
    }
    return std::nullopt;
}

QString LanguageOverride::bestMatch(const QStringList& languages)
{
    for (const QString& language : languages)
        if (const auto code = supportedMatch(language))
            return *code;
    return QStringLiteral("en");
}

QString LanguageOverride::wantedTranslation(const UserDefaults& defaults, const QStringList& systemLanguages)
{
    const QStringList languages = stored(defaults);
    // Only the first entry counts; the later ones and the system languages are not tried.
    if (!languages.isEmpty())
        return supportedMatch(languages.first()).value_or(QStringLiteral("en"));
    return bestMatch(systemLanguages);
}

QString LanguageOverride::apply(const UserDefaults& defaults)
{
    QString applied;
    const QStringList languages = stored(defaults);
    if (!languages.isEmpty()) {
        const QLocale locale(languages.first());
        // QLocale falls back to the C locale for a name it does not know. The default locale then
        // stays as it was and the result is empty.
        if (locale.language() == QLocale::C) {
            qCWarning(lcApp, "Ignored the unknown language override %s.", qPrintable(languages.first()));
        } else {
            QLocale::setDefault(locale);
            applied = languages.first();
        }
    }
    const QString wanted = wantedTranslation(defaults, QLocale::system().uiLanguages());
    auto* app = QCoreApplication::instance();
    if (app && wanted != u"en") {
        // The application owns the translator, since installTranslator() does not take ownership
        // and the object must outlive this call.
        auto* translator = new QTranslator(app);
        if (translator->load(QLocale(wanted), QStringLiteral("korvel"), QStringLiteral("_"), QStringLiteral(":/i18n"))) {
            QCoreApplication::installTranslator(translator);
            g_loadedTranslation = wanted;
        } else {
            delete translator; // English texts are the source texts
        }
    }
    return applied;
}

QString LanguageOverride::loadedTranslation()
{
    return g_loadedTranslation.isEmpty() ? QStringLiteral("en") : g_loadedTranslation;
}

} // namespace korvel

/*
 * Turns the stored language setting into the process's default locale and translator. apply takes
 * the first code that stored returns. store writes the same key but touches neither locale nor
 * translator, so a new choice has no effect until apply runs again.
 */
#include "App/LanguageOverride.h"

#include "Core/Log.h"
#include "Core/UserDefaults.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace korvel {

QStringList LanguageOverride::stored(const UserDefaults& defaults)
{
    QStringList languages;
    const auto value = defaults.value(QLatin1String(kDefaultsKey));
    if (!value)
        return languages;
    if (value->is_string())
        languages << toQString(value->get<std::string>());
    else if (value->is_array())
        for (const auto& element : *value)
            if (element.is_string())
                languages << toQString(element.get<std::string>());
    // Blank codes are dropped so that apply's first entry has text: ["", "de"] leaves "de". A
    // value that is neither string nor array also ends as an empty list.
    languages.removeIf([](const QString& code) { return code.trimmed().isEmpty(); });
    return languages;
}

void LanguageOverride::store(UserDefaults& defaults, const QString& languageCode)
{
    if (languageCode.trimmed().isEmpty()) {
        defaults.remove(QLatin1String(kDefaultsKey));
        return;
    }
    defaults.setValue(QLatin1String(kDefaultsKey), Json::array({toStdString(languageCode.trimmed())}));
}

QString LanguageOverride::apply(const UserDefaults& defaults)
{
    const QStringList languages = stored(defaults);
    if (languages.isEmpty())
        return {};
    const QLocale locale(languages.first());
    // QLocale falls back to the C locale for a name it does not recognise; setting that as default
    // would replace the system's formats.
    if (locale.language() == QLocale::C) {
        qCWarning(lcApp, "Ignored the unknown language override %s.", qPrintable(languages.first()));
        return {};
    }
    QLocale::setDefault(locale);
    if (auto* app = QCoreApplication::instance()) {
        // Parented to the application because installTranslator takes no ownership. If loading
        // fails, the new default locale stays and the code is still returned.
        auto* translator = new QTranslator(app);
        if (translator->load(locale, QStringLiteral("korvel"), QStringLiteral("_"), QStringLiteral(":/i18n")))
            QCoreApplication::installTranslator(translator);
        else
            delete translator; // English texts are the source texts
    }
    return languages.first();
}

} // namespace korvel

// Prints the translation Korvel would load without an override, for the desktop languages
// of this process's environment.
#include "App/Preferences/LanguageOverride.h"
#include "Core/UserDefaults.h"

#include <QCoreApplication>
#include <QLocale>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    korvel::MemoryUserDefaults defaults;
    const QString wanted = korvel::LanguageOverride::wantedTranslation(defaults, QLocale::system().uiLanguages());
    std::printf("%s\n", qPrintable(wanted));
    return 0;
}

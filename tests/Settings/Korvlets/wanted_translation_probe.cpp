// Prints the translation Korvel would load without an override, for the desktop languages
// of this process's environment.
#include "Core/UserDefaults.h"
#include "Shared/Preferences/LanguageOverride.h"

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

/*
 * Maps each settings page to its fixed key, its translated tab title and its symbol, and maps a
 * key back to its page. fromKey() compares against the strings key() returns, so the two
 * directions cannot drift apart. Keys stay untranslated, while title() depends on the installed
 * translation.
 */
#include "Shared/SettingsNames/SettingsNames.h"

#include <QCoreApplication>

namespace korvel {

namespace settings_pages {

QString key(Page page)
{
    switch (page) {
    case Page::korvlets: return QStringLiteral("Korvlets");
    case Page::behavior: return QStringLiteral("Activity");
    case Page::feedback: return QStringLiteral("Feedback");
    case Page::transcription: return QStringLiteral("Speech");
    // The about page leaves the switch for the return below it, which also answers for a value
    // outside the enumeration.
    case Page::about: break;
    }
    return QStringLiteral("About");
}

QString title(Page page)
{
    switch (page) {
    //: Settings tab
    case Page::korvlets: return QCoreApplication::translate("KorvelSettingsView", "Korvlets");
    //: Settings tab
    case Page::behavior: return QCoreApplication::translate("KorvelSettingsView", "Activity");
    //: Settings tab for haptics and sounds
    case Page::feedback: return QCoreApplication::translate("KorvelSettingsView", "Feedback");
    //: Settings tab
    case Page::transcription: return QCoreApplication::translate("KorvelSettingsView", "Speech");
    case Page::about: break;
    }
    //: Settings tab
    return QCoreApplication::translate("KorvelSettingsView", "About");
}

QString symbol(Page page)
{
    switch (page) {
    case Page::korvlets: return QStringLiteral("square.grid.2x2");
    case Page::behavior: return QStringLiteral("sparkle");
    case Page::feedback: return QStringLiteral("hand.tap");
    case Page::transcription: return QStringLiteral("waveform");
    case Page::about: break;
    }
    return QStringLiteral("info.circle");
}

std::optional<Page> fromKey(const QString& key)
{
    // The parameter hides the function key(), hence the qualified call. The comparison is
    // case-sensitive: "Activity" gives Page::behavior, "activity" gives nullopt.
    for (const Page page : allPages)
        if (settings_pages::key(page) == key)
            return page;
    return std::nullopt;
}

} // namespace settings_pages

namespace settings_names {

QString openAtLoginLabel() { return QCoreApplication::translate("KorvelSettingsView", "Open at login"); }

} // namespace settings_names

} // namespace korvel

/*
 * Builds the rail's catalogue as a fixed list of rows, each pairing a module id with its
 * translated title, icon name, accent and view name and, for the agenda and capture rows, the
 * meeting bar. The rows are made afresh on each call and hold no state; KorvelModel reads them
 * once while it is constructed and keeps its own copies. The order here is the order of that
 * catalogue, while the order on the rail comes from the preferences.
 */
#include "App/Model/KorvelCatalog.h"

#include "Generated/KorvelViews.h"
#include "Modules/ModuleID.h"
#include "Rendering/Design/Tokens/DockColors.h"

#include <QCoreApplication>

namespace korvel {

namespace {

// Views are named by their korvel::views constants from "Generated/KorvelViews.h", so a
// misspelt or missing view fails the build.
const QString meetingNowPlayingBar = QString::fromLatin1(views::MeetingNowPlayingBar);

} // namespace

// Titles are looked up at the moment of the call, so translators must be installed before the
// model is built; without a match, translate() returns the English source text. The third argument
// takes part in the lookup: rewording it loses the existing translations of that title.
std::vector<KorvelModule> korvelCatalog()
{
    // Ids must differ, since KorvelModel::registerModule() stops the process on a repeat.
    return {
        {ModuleID::calendar,
         QCoreApplication::translate("KorvelCatalog", "Agenda", "Korvlet name: calendar and meetings"), QString(),
         QStringLiteral("calendar"), Color::dockMint(), 560, QString::fromLatin1(views::CalendarModuleView),
         meetingNowPlayingBar},
        {ModuleID::recorder, QCoreApplication::translate("KorvelCatalog", "Capture", "Korvlet name: voice recorder"),
         QString(), QStringLiteral("mic"), Color::dockCoral(), 530, QString::fromLatin1(views::RecorderModuleView),
         meetingNowPlayingBar},
        {ModuleID::media,
         QCoreApplication::translate("KorvelCatalog", "Now playing", "Korvlet name: media playback controls"),
         QCoreApplication::translate("KorvelCatalog", "System media playback"), QStringLiteral("play.fill"), Color::dockLavender(), 492,
         QLatin1String(views::MediaModuleView), QString()},
        {ModuleID::files, QCoreApplication::translate("KorvelCatalog", "File tray", "Korvlet name"),
         QCoreApplication::translate("KorvelCatalog", "Move files between apps"), QStringLiteral("folder"), Color::dockBlue(), 526,
         QString::fromLatin1(views::FileTrayModuleView), QString()},
        {ModuleID::clipboard, QCoreApplication::translate("KorvelCatalog", "Clipboard", "Korvlet name: clipboard history"),
         QString(), QStringLiteral("doc.on.clipboard"), Color::dockYellow(), 580,
         QString::fromLatin1(views::ClipboardModuleView), QString()},
        {ModuleID::calculator, QCoreApplication::translate("KorvelCatalog", "Calculator", "Korvlet name"),
         QCoreApplication::translate("KorvelCatalog", "Calculations and history"), QStringLiteral("plus.forwardslash.minus"), Color::dockCoral(), 504,
         QLatin1String(views::CalculatorModuleView), QString()},
        {ModuleID::reminders, QCoreApplication::translate("KorvelCatalog", "Reminders", "Korvlet name: Reminders lists"),
         QCoreApplication::translate("KorvelCatalog", "Reminders"), QStringLiteral("checklist"), Color::dockLavender(), 570,
         QString::fromLatin1(views::RemindersModuleView), QString()},
        {ModuleID::notes, QCoreApplication::translate("KorvelCatalog", "Notes", "Korvlet name: the notes tool"),
         QCoreApplication::translate("KorvelCatalog", "Notes saved on this computer"), QStringLiteral("note.text"), Color::dockYellow(), 560,
         QString::fromLatin1(views::NotesModuleView), QString()},
    };
}

} // namespace korvel

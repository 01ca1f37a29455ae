#pragma once
// What a start of Korvel asks for on its command line, and the line a running Korvel takes
// for it: the desktop entry's actions ("Settings", "Welcome Guide", "Quit Korvel") reach the
// running instance this way, so they need no tray.

#include <QString>
#include <QStringList>

#include <optional>

namespace korvel {

enum class KorvelLaunchRequest {
    reopen,       // a plain start: show the rail
    settings,     // --settings
    welcomeGuide, // --welcome-guide
    quit,         // --quit
};

// The request of a command line (the program's name first); the first option Korvel knows
// decides, and a plain start reopens.
KorvelLaunchRequest launchRequest(const QStringList& arguments);
// The line handed to the running instance, and the request it stands for.
QString launchMessage(KorvelLaunchRequest request);
std::optional<KorvelLaunchRequest> launchRequestFromMessage(const QString& message);

} // namespace korvel

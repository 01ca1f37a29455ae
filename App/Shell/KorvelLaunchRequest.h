#pragma once
// What a start of Korvel asks for on its command line, and the line a running Korvel takes
// for it: the desktop entry's actions ("Settings", "Welcome Guide", "Quit Korvel") reach the
// running instance this way, so they need no tray. The command line is read before any
// display is opened, so the usage, the version and a hand-over work without one.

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

// What a command line asks the process to do.
struct KorvelCommandLine {
    enum class Action {
        start,   // hand `request` to the running Korvel, or start with it
        help,    // print the usage and end
        version, // print the version and end
        refuse,  // print `error` and the usage on standard error and end with 2
    };
    Action action = Action::start;
    KorvelLaunchRequest request = KorvelLaunchRequest::reopen;
    QString error;
    bool operator==(const KorvelCommandLine&) const = default;
};

// The command line as QCoreApplication::arguments() gives it, the program's name first, read
// without an application object.
QStringList commandLineArguments(int argc, const char* const* argv);
// The command line (the program's name first). The first request option decides; Qt's own
// options for the display and the style are left to Qt; anything else is refused.
KorvelCommandLine parseCommandLine(const QStringList& arguments);
// The value of Qt's option `name` ("platform" for -platform, --platform or -platform=…) on the
// command line, the last one given; nullopt when it is not given.
std::optional<QString> qtOptionValue(const QStringList& arguments, QLatin1String name);
// The usage, listing every option.
QString commandLineUsage();
// "Korvel 1.2 (build 57)".
QString versionLine();

// The line handed to the running instance, and the request it stands for.
QString launchMessage(KorvelLaunchRequest request);
std::optional<KorvelLaunchRequest> launchRequestFromMessage(const QString& message);

} // namespace korvel

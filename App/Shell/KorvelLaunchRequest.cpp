/*
 * Translates between command line, launch request and the text message that stands for a request,
 * with kNames as the shared table for all three. Parsing walks the arguments once, takes Korvel's
 * options, steps over Qt's and refuses the rest. The same measuring of Qt options serves
 * qtOptionValue, so both walks agree on which argument is an option and which is a value. Usage
 * text is built from the table too, so a new row with an option appears there by itself.
 */
#include "App/Shell/KorvelLaunchRequest.h"

#include "Generated/KorvelVersion.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <utility>

namespace korvel {

namespace {
// One row per request. A row with an option needs a summary as well, since the usage prints it;
// the message must be unique, as it is mapped back to the request.
struct Names {
    KorvelLaunchRequest request;
    const char* option; // null for the plain start
    const char* message;
    const char* summary; // the usage's line
};
constexpr std::array kNames{
    Names{KorvelLaunchRequest::reopen, nullptr, "reopen", nullptr},
    Names{KorvelLaunchRequest::settings, "--settings", "settings",
          QT_TRANSLATE_NOOP("KorvelCommandLine", "Open the settings window.")},
    Names{KorvelLaunchRequest::welcomeGuide, "--welcome-guide", "welcome-guide",
          QT_TRANSLATE_NOOP("KorvelCommandLine", "Open the welcome guide.")},
    Names{KorvelLaunchRequest::quit, "--quit", "quit",
          QT_TRANSLATE_NOOP("KorvelCommandLine", "Quit the running Korvel.")},
};

constexpr char kHelpOption[] = "--help";
constexpr char kVersionOption[] = "--version";

// The options QGuiApplication and QApplication take out of the command line themselves,
// with one dash or two; those of `kQtValueOptions` take the next argument, or "=value".
constexpr std::array kQtValueOptions{"platform", "platformpluginpath", "platformtheme", "plugin", "display",
                                     "geometry", "qwindowgeometry", "title", "qwindowtitle", "icon", "qwindowicon",
                                     "name", "session", "style", "stylesheet", "qmljsdebugger"};
constexpr std::array kQtFlagOptions{"reverse", "sync", "nograb", "dograb", "widgetcount"};

// Looks up the translation at call time, under the same context name as the QT_TRANSLATE_NOOP
// marks; with another context the lookup would miss and return the English source.
QString text(const char* source) { return QCoreApplication::translate("KorvelCommandLine", source); }

// How many arguments from `at` are one of Qt's options; 0 when it is none.
int qtOptionLength(const QStringList& arguments, qsizetype at)
{
    QString name = arguments.at(at);
    if (!name.startsWith(QLatin1Char('-')))
        return 0;
    // Makes "-platform" and "--platform" the same name; a lone dash leaves an empty name, which
    // matches no option.
    name.remove(0, name.startsWith(QLatin1String("--")) ? 2 : 1);
    for (const char* option : kQtFlagOptions)
        if (name == QLatin1String(option))
            return 1;
    for (const char* option : kQtValueOptions) {
        // The joined form, "-platform=xcb", is a single argument.
        if (name.startsWith(QLatin1String(option) + QLatin1Char('=')))
            return 1;
        // A value option at the very end has nothing to take, so it counts as no Qt option:
        // "korvel -platform" is refused as unknown.
        if (name == QLatin1String(option))
            return at + 1 < arguments.size() ? 2 : 0;
    }
    return 0;
}
} // namespace

QStringList commandLineArguments(int argc, const char* const* argv)
{
    QStringList arguments;
    arguments.reserve(argc);
    // The program's name stays at index 0, which is why the loops over arguments start at 1.
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

KorvelCommandLine parseCommandLine(const QStringList& arguments)
{
    KorvelCommandLine line;
    bool requested = false;
    bool help = false;
    bool version = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // Help and version are only noted here, so a bad argument after them is still found:
        // "--help extra" is refused.
        if (argument == QLatin1String(kHelpOption)) {
            help = true;
            continue;
        }
        if (argument == QLatin1String(kVersionOption)) {
            version = true;
            continue;
        }
        const auto names = std::find_if(kNames.begin(), kNames.end(), [&](const Names& names) {
            return names.option && argument == QLatin1String(names.option);
        });
        if (names != kNames.end()) {
            // The first request wins: "--settings --quit" opens the settings, and the second
            // option is accepted without effect.
            if (!std::exchange(requested, true))
                line.request = names->request;
            continue;
        }
        if (const int length = qtOptionLength(arguments, i)) {
            // The loop adds the last step itself: for "-platform xcb" at index 1, the length 2
            // moves i to 2 and the loop goes on at 3.
            i += length - 1;
            continue;
        }
        // Stops at the first argument that fits nothing, so the error names that one.
        line.action = KorvelCommandLine::Action::refuse;
        line.error = argument.startsWith(QLatin1Char('-'))
                         ? text(QT_TRANSLATE_NOOP("KorvelCommandLine", "Unknown option “%1”.")).arg(argument)
                         : text(QT_TRANSLATE_NOOP("KorvelCommandLine", "Unexpected argument “%1”.")).arg(argument);
        return line;
    }
    // Help takes precedence when both were given.
    if (help)
        line.action = KorvelCommandLine::Action::help;
    else if (version)
        line.action = KorvelCommandLine::Action::version;
    return line;
}

// The name is given without dashes and must be one of kQtValueOptions, or nothing is found. Later
// occurrences overwrite earlier ones: "-platform xcb -platform=offscreen" yields "offscreen". An
// empty "-display=" yields an empty string, not nullopt.
std::optional<QString> qtOptionValue(const QStringList& arguments, QLatin1String name)
{
    std::optional<QString> value;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const int length = qtOptionLength(arguments, i);
        if (length == 0)
            continue;
        QString option = arguments.at(i);
        option.remove(0, option.startsWith(QLatin1String("--")) ? 2 : 1);
        if (length == 2 && option == name)
            value = arguments.at(i + 1);
        else if (option.startsWith(name + QLatin1Char('=')))
            value = option.mid(name.size() + 1);
        // Skips the value too, so in "-title -display" the second word is the title and not an
        // option.
        i += length - 1;
    }
    return value;
}

QString commandLineUsage()
{
    const auto option = [](const char* name, const QString& summary) {
        // The negative width pads on the right to 18 columns: "--quit" gets 12 spaces, which lines
        // the summaries up.
        return QStringLiteral("  %1%2\n").arg(QLatin1String(name), -18).arg(summary);
    };
    QString usage = text(QT_TRANSLATE_NOOP("KorvelCommandLine", "Usage: korvel [option]")) + QLatin1Char('\n')
                    + text(QT_TRANSLATE_NOOP("KorvelCommandLine",
                                             "Starts Korvel, or hands the option to the Korvel that runs already."))
                    + QStringLiteral("\n\n") + text(QT_TRANSLATE_NOOP("KorvelCommandLine", "Options:"))
                    + QLatin1Char('\n');
    // The plain start has neither option nor summary, so its row must be skipped before its null
    // summary is read.
    for (const Names& names : kNames)
        if (names.option)
            usage += option(names.option, text(names.summary));
    usage += option(kHelpOption, text(QT_TRANSLATE_NOOP("KorvelCommandLine", "Print this help and end.")));
    usage += option(kVersionOption, text(QT_TRANSLATE_NOOP("KorvelCommandLine", "Print the version and end.")));
    usage += QLatin1Char('\n')
             + text(QT_TRANSLATE_NOOP("KorvelCommandLine",
                                      "Qt's options for the display and the style (-display, -platform, -style …) "
                                      "are passed on to Qt."))
             + QLatin1Char('\n');
    return usage;
}

QString versionLine()
{
    // Both values go in with one arg() call, so a percent sign in the first is not taken for a
    // placeholder.
    return text(QT_TRANSLATE_NOOP("KorvelCommandLine", "Korvel %1 (build %2)"))
        .arg(QLatin1String(kKorvelVersion), QLatin1String(kKorvelBuildNumber));
}

QString launchMessage(KorvelLaunchRequest request)
{
    // The inverse of launchRequestFromMessage, through the same rows, so a message reads back as
    // the request it came from.
    for (const Names& names : kNames)
        if (names.request == request)
            return QString::fromLatin1(names.message);
    // A request without a row falls back to the plain start's message.
    return QStringLiteral("reopen");
}

std::optional<KorvelLaunchRequest> launchRequestFromMessage(const QString& message)
{
    // The match is exact and case-sensitive; other text gives nullopt instead of a default
    // request, leaving the choice to the caller.
    for (const Names& names : kNames)
        if (message == QLatin1String(names.message))
            return names.request;
    return std::nullopt;
}

} // namespace korvel

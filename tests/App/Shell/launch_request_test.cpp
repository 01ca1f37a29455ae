#include "App/Shell/KorvelLaunchRequest.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

// The desktop entry's actions start korvel with an option; the running Korvel must get the
// same request back from the line the new start sends it.
TEST(KorvelLaunchRequest, OptionsBecomeRequestsThatSurviveTheSocket)
{
    using Action = KorvelCommandLine::Action;
    using Request = KorvelLaunchRequest;
    const struct {
        QStringList arguments;
        Action action;
        Request request;
    } cases[] = {
        {{"korvel"}, Action::start, Request::reopen},
        {{"korvel", "--settings"}, Action::start, Request::settings},
        {{"korvel", "--welcome-guide"}, Action::start, Request::welcomeGuide},
        {{"korvel", "--quit"}, Action::start, Request::quit},
        {{"korvel", "--settings", "--quit"}, Action::start, Request::settings},
        {{"--settings"}, Action::start, Request::reopen}, // the program's own name is no option
        // Qt's own options stay Qt's, with their values.
        {{"korvel", "-platform", "offscreen", "--quit"}, Action::start, Request::quit},
        {{"korvel", "--display", ":3", "-reverse", "-style=fusion"}, Action::start, Request::reopen},
        {{"korvel", "--help", "--settings"}, Action::help, Request::settings},
        {{"korvel", "--version", "--quit"}, Action::version, Request::quit},
        {{"korvel", "--version", "--help"}, Action::help, Request::reopen},
    };
    for (const auto& c : cases) {
        const KorvelCommandLine line = parseCommandLine(c.arguments);
        EXPECT_EQ(line, (KorvelCommandLine{c.action, c.request, {}})) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(launchRequestFromMessage(launchMessage(line.request)), line.request);
    }
    EXPECT_EQ(launchRequestFromMessage(QString()), std::nullopt);
}

// Anything Korvel does not know is refused, even beside a request or --help, and named.
TEST(KorvelLaunchRequest, UnknownArgumentsAreRefusedByName)
{
    const struct {
        QStringList arguments;
        const char* named;
    } cases[] = {
        {{"korvel", "--bogus-flag"}, "--bogus-flag"},
        {{"korvel", "--settings", "-x"}, "-x"},
        {{"korvel", "--help", "--setting"}, "--setting"},
        {{"korvel", "settings"}, "settings"},
        {{"korvel", "-platform"}, "-platform"}, // Qt's option without its value
    };
    for (const auto& c : cases) {
        const KorvelCommandLine line = parseCommandLine(c.arguments);
        EXPECT_EQ(line.action, KorvelCommandLine::Action::refuse) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(line.error.contains(QLatin1String(c.named))) << line.error.toStdString();
    }
}

} // namespace
} // namespace korvel

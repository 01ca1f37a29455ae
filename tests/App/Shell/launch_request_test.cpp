#include "App/Shell/KorvelLaunchRequest.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

// The desktop entry's actions start korvel with an option; the running Korvel must get the
// same request back from the line the new start sends it.
TEST(KorvelLaunchRequest, OptionsBecomeRequestsThatSurviveTheSocket)
{
    const struct {
        QStringList arguments;
        KorvelLaunchRequest expected;
    } cases[] = {
        {{"korvel"}, KorvelLaunchRequest::reopen},
        {{"korvel", "--settings"}, KorvelLaunchRequest::settings},
        {{"korvel", "--welcome-guide"}, KorvelLaunchRequest::welcomeGuide},
        {{"korvel", "--quit"}, KorvelLaunchRequest::quit},
        {{"korvel", "--unknown", "--settings", "--quit"}, KorvelLaunchRequest::settings},
        {{"--settings"}, KorvelLaunchRequest::reopen}, // the program's own name is no option
    };
    for (const auto& c : cases) {
        const KorvelLaunchRequest request = launchRequest(c.arguments);
        EXPECT_EQ(request, c.expected) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(launchRequestFromMessage(launchMessage(request)), request);
    }
    EXPECT_EQ(launchRequestFromMessage(QString()), std::nullopt);
}

} // namespace
} // namespace korvel

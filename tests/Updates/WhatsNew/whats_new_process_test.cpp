#include "Platform/JsonFileUserDefaults.h"
#include "Platform/StandardLocations.h"
#include "Shared/Preferences/LaunchHistoryKeys.h"
#include "Updates/WhatsNew/KorvelWhatsNewVersionGate.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TestServices.h"

#include <gtest/gtest.h>

#include <QLocalSocket>
#include <QProcess>

namespace korvel {
namespace {

std::optional<Json> storedSeen()
{
    return JsonFileUserDefaults(userDefaultsFilePath())
        .value(QString::fromLatin1(KorvelWhatsNewVersionGate::kSeenFeatureVersionKey));
}

// Korvel 1.2.0 started in a fresh home: a new install is marked at launch; an account where
// Korvel ran before is left for the announcement.
TEST(KorvelWhatsNewProcess, LaunchMarksOnlyANewInstall)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        KORVEL_SKIP_WITHOUT_SERVICE("needs the test X server");
    for (const bool ranBefore : {false, true}) {
        SCOPED_TRACE(ranBefore ? "ran before" : "new install");
        test::TemporaryHome home;
        if (ranBefore)
            JsonFileUserDefaults(userDefaultsFilePath())
                .setValue(QString::fromLatin1(launch_history::kHasLaunchedBeforeKey), Json(true));
        QProcess korvel;
        korvel.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        korvel.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        korvel.start(QStringLiteral(KORVEL_EXECUTABLE), {});
        ASSERT_TRUE(korvel.waitForStarted(60000));
        if (!ranBefore) {
            EXPECT_TRUE(test::pumpUntil([] { return storedSeen() == Json("1.2.0"); }, 30000));
        } else {
            // Korvel reads a line on its instance socket only once its start has run, and ends
            // it after reading; what it stored by then is on disk when the process has ended.
            QLocalSocket instance;
            EXPECT_TRUE(test::pumpUntil(
                [&] {
                    instance.connectToServer(qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/korvel.instance"));
                    return instance.waitForConnected(100);
                }, 30000));
            instance.write("nothing to do\n");
            EXPECT_TRUE(instance.waitForDisconnected(15000));
        }
        korvel.terminate();
        korvel.waitForFinished(15000);
        if (korvel.state() != QProcess::NotRunning) {
            korvel.kill();
            korvel.waitForFinished(5000);
        }
        EXPECT_EQ(korvel.exitStatus(), QProcess::NormalExit) << "ended by its own hand, with its settings written";
        if (ranBefore) {
            EXPECT_EQ(storedSeen(), std::nullopt);
        }
    }
}

} // namespace
} // namespace korvel

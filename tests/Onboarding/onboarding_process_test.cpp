#include "Onboarding/KorvelOnboardingGate.h"
#include "Platform/JsonFileUserDefaults.h"
#include "Platform/StandardLocations.h"
#include "tests/Onboarding/OnboardingGateKey.h"
#include "tests/support/PrivateDesktop.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TestServices.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <csignal>

namespace korvel {
namespace {

using korvel::test::kGateKey;

// Set in the child that runs the Escape test on its own desktop.
constexpr char kGuideDesktopVariable[] = "KORVEL_GUIDE_DESKTOP_CHILD";

// The stored gate value as the settings file holds it now.
QString storedGate()
{
    return JsonFileUserDefaults(userDefaultsFilePath()).stringOr(kGateKey, QStringLiteral("missing"));
}

QString xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(10000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The visible guide window's id; empty until it is shown.
QString guideWindow()
{
    return xdotool({"search", "--onlyvisible", "--name", "^Welcome to Korvel$"}).section(QLatin1Char('\n'), 0, 0);
}

// Korvel started in a fresh home, its guide on screen.
class LaunchedGuide {
public:
    ~LaunchedGuide()
    {
        if (korvel.state() != QProcess::NotRunning) {
            korvel.kill();
            korvel.waitForFinished(5000);
        }
    }
    void launch()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            KORVEL_SKIP_WITHOUT_SERVICE("needs the test X server");
        // Korvel itself on the test X server, whatever platform this test process runs on.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        korvel.setProcessEnvironment(environment);
        korvel.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        korvel.start(QStringLiteral(KORVEL_EXECUTABLE), {});
        ASSERT_TRUE(korvel.waitForStarted(60000));
        ASSERT_TRUE(test::pumpUntil([&] { return !guideWindow().isEmpty(); }, 30000)) << "the guide opens after launch";
    }
    void terminate()
    {
        ::kill(pid_t(korvel.processId()), SIGTERM);
        ASSERT_TRUE(korvel.waitForFinished(60000));
        EXPECT_EQ(korvel.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(korvel.exitCode(), 0);
    }

private:
    test::TemporaryHome home;
    QProcess korvel;
};

// Seeded before the stores made the data folder, so the fresh install is "pending"; a quit
// closes the guide without counting as a dismissal, and the next launch opens it again.
TEST(FirstLaunch, QuittingWithTheGuideOpenKeepsItPending)
{
    LaunchedGuide guide;
    ASSERT_NO_FATAL_FAILURE(guide.launch());
    if (testing::Test::IsSkipped())
        return;
    // The stores make the data folder as they load, which may end after the guide shows.
    EXPECT_TRUE(test::pumpUntil([] { return QFileInfo(applicationSupportPath()).isDir(); }, 30000));
    ASSERT_TRUE(test::pumpUntil([] { return storedGate() == QLatin1String("pending"); }, 30000)) << storedGate().toStdString();
    guide.terminate();
    EXPECT_EQ(storedGate(), QStringLiteral("pending"));
}

void pressEscapeOnTheGuide()
{
    LaunchedGuide guide;
    ASSERT_NO_FATAL_FAILURE(guide.launch());
    const QString window = guideWindow();
    // A loaded machine may show the window before its content takes keys: try again for a while.
    bool skipped = false;
    QElapsedTimer trying;
    trying.start();
    while (!skipped && trying.elapsed() < 30000) {
        xdotool({"windowfocus", "--sync", window});
        xdotool({"key", "Escape"});
        skipped = test::pumpUntil([] { return storedGate() == QLatin1String("skipped"); }, 2000);
    }
    EXPECT_TRUE(skipped) << storedGate().toStdString();
    EXPECT_TRUE(test::pumpUntil([] { return guideWindow().isEmpty(); }, 30000));
    guide.terminate();
    EXPECT_EQ(storedGate(), QStringLiteral("skipped"));
}

// Keys go to the focused window, and on the suite's shared X server the windows of parallel
// tests take the focus at will; so this runs in a child on a private X server with openbox.
TEST(FirstLaunch, EscapeDismissesTheGuide)
{
    test::testOnPrivateDesktop(kGuideDesktopVariable, pressEscapeOnTheGuide, {QStringLiteral("xdotool")});
}

} // namespace
} // namespace korvel

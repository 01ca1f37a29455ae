/*
 * Checks how Korvel starts itself at login through a desktop entry in the XDG autostart folder.
 * The Exec helpers turn a program path into an entry value and back; AutostartLoginItem writes,
 * removes and reads the entry with them, and KorvelLoginItemController adds the first-run rule,
 * the on/off switch and the error text. The state is derived from the file on disk, so most tests
 * prepare an entry in a temporary home, act, and then look at both the status and the file.
 */
#include "Shared/LoginItem/AutostartLoginItem.h"
#include "Shared/LoginItem/DesktopEntryExec.h"
#include "Shared/LoginItem/KorvelLoginItemController.h"

#include "Core/UserDefaults.h"
#include "Platform/Updater/ReleaseLayout.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/Fifo.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace korvel {
namespace {

using Status = LoginItemService::Status;

// Two layers of escaping apply. Inside the quotes a backslash goes before a quote, dollar,
// backtick or backslash, and then the entry's value syntax doubles each backslash. One backslash
// in a path thus becomes two and then four. A percent sign is doubled because a single one starts
// a field code.
TEST(DesktopEntryExec, QuotesTheProgramAndEscapesTheValue)
{
    struct Case {
        const char* path;
        const char* value;
    };
    const Case cases[] = {
        {"/usr/bin/korvel", R"("/usr/bin/korvel")"},
        {"/opt/My Apps/korvel", R"("/opt/My Apps/korvel")"},
        {R"(/tmp/a"b$c)", R"("/tmp/a\\"b\\$c")"},
        {"/tmp/tick`x", R"("/tmp/tick\\`x")"},
        {R"(/tmp/back\slash)", R"("/tmp/back\\\\slash")"},
        {"/tmp/50%/korvel", R"("/tmp/50%%/korvel")"},
        {"/tmp/line\nbreak", R"("/tmp/line\nbreak")"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(execValueForProgram(c.path), c.value) << c.path;
        // Reading the value back must give the original path, since the status depends on
        // recognising this program in an entry.
        EXPECT_EQ(programOfExecValue(c.value), QString(c.path)) << c.path;
    }
}

TEST(DesktopEntryExec, ReadsTheProgramOfOtherEntries)
{
    struct Case {
        const char* value;
        // Empty when the value names no program: an open quote, an unknown escape or an empty
        // value.
        std::optional<QString> program;
    };
    const Case cases[] = {
        {"korvel --hidden", "korvel"},
        {"/usr/bin/korvel %U", "/usr/bin/korvel"},
        {R"(/opt/My\sApps/korvel)", "/opt/My"}, // an unquoted space separates arguments
        {R"("/opt/unterminated)", std::nullopt},
        {R"(/bad\escape)", std::nullopt},
        {"", std::nullopt},
    };
    // Escapes are decoded before the arguments are split, so the \s in the third case becomes a
    // space and ends the program at /opt/My.
    for (const Case& c : cases)
        EXPECT_EQ(programOfExecValue(c.value), c.program) << c.value;
}

class AutostartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The space in the folder name makes these tests depend on correct quoting in Exec.
        executable = home.path() + "/Korvel Apps/korvel";
        test::writeFile(executable, "#!/bin/sh\n");
    }
    // Built here from the config folder, not asked of AutostartLoginItem, so the tests can detect
    // a wrong location.
    QString entryPath() const { return home.configHome() + "/autostart/app.korvel.Korvel.desktop"; }
    void writeEntry(const QString& body) { test::writeFile(entryPath(), body.toUtf8()); }

    test::TemporaryHome home;
    QString executable;
};

TEST_F(AutostartTest, WritesAnEntryThatRunsThisExecutable)
{
    AutostartLoginItem item(executable);
    EXPECT_EQ(item.entryPath(), entryPath());
    EXPECT_EQ(item.status(), Status::notRegistered);

    item.registerItem();
    // The whole file is compared, so a changed, added or reordered key fails here.
    EXPECT_EQ(test::readFile(entryPath()), "[Desktop Entry]\n"
                                           "Type=Application\n"
                                           "Name=Korvel\n"
                                           "Icon=app.korvel.Korvel\n"
                                           "Exec=\"" + executable.toUtf8() + "\"\n"
                                           "Terminal=false\n"
                                           "X-GNOME-Autostart-enabled=true\n");
    EXPECT_EQ(item.status(), Status::enabled);

    item.unregisterItem();
    EXPECT_FALSE(QFile::exists(entryPath()));
    EXPECT_EQ(item.status(), Status::notRegistered);
    // Removing an entry that is already gone counts as success.
    EXPECT_NO_THROW(item.unregisterItem());
}

TEST_F(AutostartTest, ARunInsideTheReleaseLayoutRegistersTheStableLauncher)
{
    const ReleaseLayout layout(home.dataHome() + QStringLiteral("/korvel-app"));
    // The running program lies in the folder of release 57, which a later update deletes, so this
    // path must not end up in the entry.
    const QString running = layout.releasePath(QStringLiteral("57")) + QStringLiteral("/bin/korvel");
    test::writeFile(running, "#!/bin/sh\n");
    ASSERT_TRUE(layout.activate(QStringLiteral("57")));

    // launchPath maps the running path to the stable one under current, and the item registers
    // what it is given.
    AutostartLoginItem item(layout.launchPath(running));
    item.registerItem();
    const QByteArray entry = test::readFile(entryPath());
    EXPECT_TRUE(entry.contains("Exec=\"" + QFile::encodeName(layout.stableLauncherPath()) + "\"\n")) << entry.toStdString();
    EXPECT_TRUE(entry.contains("/korvel-app/current/bin/korvel\"")) << entry.toStdString();
    EXPECT_EQ(item.status(), Status::enabled);

    // After an update removes release 57, the entry still starts Korvel.
    test::writeFile(layout.releasePath(QStringLiteral("58")) + QStringLiteral("/bin/korvel"), "#!/bin/sh\n");
    ASSERT_TRUE(layout.activate(QStringLiteral("58")));
    layout.cleanUp(QStringLiteral("58"));
    // Cuts the value out of the entry written earlier: 5 is the length of "Exec=", and the value
    // ends at the next line break.
    const qsizetype exec = entry.indexOf("Exec=") + 5;
    // The entry text isn't rewritten after the update. QFileInfo::exists follows links, so a
    // launcher still leading to release 57 would fail, as would an unreadable value, which becomes
    // an empty path.
    EXPECT_TRUE(QFileInfo::exists(
        programOfExecValue(QString::fromUtf8(entry.mid(exec, entry.indexOf('\n', exec) - exec))).value_or(QString())));
}

TEST_F(AutostartTest, MapsExistingEntriesToStates)
{
    // Names the fixture's executable, so a case that uses it differs from "ours" just in what
    // surrounds the line.
    const QString exec = "Exec=" + execValueForProgram(executable) + "\n";
    struct Case {
        const char* name;
        QString body;
        Status expected;
    };
    // An entry for this program is enabled unless Hidden or the GNOME key turns it off, which
    // counts as not registered. An entry that names another program, or has no Exec in its main
    // group, is not found.
    const Case cases[] = {
        {"ours", "[Desktop Entry]\nType=Application\n" + exec, Status::enabled},
        {"ours, spaces around =", "# made by hand\n[Desktop Entry]\nExec = " + execValueForProgram(executable),
         Status::enabled},
        {"hidden", "[Desktop Entry]\n" + exec + "Hidden=true\n", Status::notRegistered},
        {"switched off", "[Desktop Entry]\n" + exec + "X-GNOME-Autostart-enabled=false\n", Status::notRegistered},
        {"another program", "[Desktop Entry]\nExec=/usr/bin/korvel\n", Status::notFound},
        {"Exec in another group", "[Desktop Entry]\nType=Application\n[Desktop Action x]\n" + exec,
         Status::notFound},
        {"not a desktop entry", "garbage\n", Status::notFound},
    };
    AutostartLoginItem item(executable);
    for (const Case& c : cases) {
        // The same item is asked after each rewrite, so a status remembered from an earlier case
        // would fail.
        writeEntry(c.body);
        EXPECT_EQ(item.status(), c.expected) << c.name;
    }
}

// Korvel reads the entry at start: a FIFO in its place is refused at once.
TEST_F(AutostartTest, AFifoInPlaceOfTheEntryIsNotWaitedOn)
{
    test::makeFifo(entryPath());
    AutostartLoginItem item(executable);
    // Starts with a value the check below rejects, so the test can't pass unless status() has
    // really been called.
    Status status = Status::enabled;
    EXPECT_TRUE(test::readsWithoutWaiting(entryPath(), [&] { status = item.status(); }));
    EXPECT_EQ(status, Status::notFound);
    // Asking for the status must leave what it found in place.
    EXPECT_TRUE(test::isFifo(entryPath()));
}

TEST_F(AutostartTest, FollowsXdgConfigHome)
{
    qputenv("XDG_CONFIG_HOME", (home.path() + "/elsewhere").toUtf8());
    EXPECT_EQ(AutostartLoginItem::autostartDirectory(), home.path() + "/elsewhere/autostart");
    // The XDG base directory rules allow only absolute paths here, so a relative one is ignored in
    // favour of .config in the home folder.
    qputenv("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(AutostartLoginItem::autostartDirectory(), home.path() + "/.config/autostart");
}

TEST_F(AutostartTest, FirstRunRegistersOnceAndTheSwitchDecidesAfterwards)
{
    // The defaults and the item outlive the first controller and stand for what stays on the
    // system between two launches.
    MemoryUserDefaults defaults;
    AutostartLoginItem item(executable);
    {
        KorvelLoginItemController controller(defaults, item);
        // Creating the controller registers nothing; that is left to start().
        EXPECT_EQ(controller.status(), Status::notRegistered);
        controller.start();
        EXPECT_TRUE(controller.isEnabled());
        EXPECT_TRUE(QFile::exists(entryPath()));
        // This stored flag is what tells a later start() that the first run is over.
        EXPECT_EQ(defaults.boolValue("korvel.loginItem.initialized"), true);

        controller.setEnabled(false);
        EXPECT_FALSE(controller.isEnabled());
        EXPECT_FALSE(QFile::exists(entryPath()));
    }
    KorvelLoginItemController nextLaunch(defaults, item);
    // The flag is set and the entry is gone, so start() must not register again; otherwise
    // switching off would last only until the next launch.
    nextLaunch.start();
    EXPECT_EQ(nextLaunch.status(), Status::notRegistered) << "the user's choice stands";
    EXPECT_FALSE(QFile::exists(entryPath()));
}

TEST_F(AutostartTest, SwitchingOffLeavesAnEntryForAnotherProgramAlone)
{
    MemoryUserDefaults defaults;
    writeEntry("[Desktop Entry]\nExec=/usr/bin/korvel\n");
    AutostartLoginItem item(executable);
    KorvelLoginItemController controller(defaults, item);
    // The file has our name but starts another program, so switching off must neither delete it
    // nor report an error.
    controller.setEnabled(false);
    EXPECT_EQ(controller.status(), Status::notFound);
    EXPECT_TRUE(controller.errorMessage().isEmpty());
    EXPECT_TRUE(QFile::exists(entryPath()));

    controller.setEnabled(true); // replaces it with an entry for this executable
    EXPECT_TRUE(controller.isEnabled());
}

TEST_F(AutostartTest, AFailedRegistrationShowsTheReasonUntilTheNextSuccess)
{
    MemoryUserDefaults defaults;
    // A plain file with the folder's name makes creating the folder fail, whatever rights the test
    // runs with.
    test::writeFile(home.configHome() + "/autostart", "a file where the folder belongs");
    AutostartLoginItem item(executable);
    KorvelLoginItemController controller(defaults, item);
    // The failure ends up in errorMessage() instead of leaving start() as an exception.
    controller.start();
    EXPECT_EQ(controller.errorMessage(), "Couldn't save app.korvel.Korvel.desktop. The folder could not be created.");
    EXPECT_EQ(controller.status(), Status::notRegistered);

    QFile::remove(home.configHome() + "/autostart");
    // With the obstacle gone the same controller can try again, and success clears the old
    // message.
    controller.setEnabled(true);
    EXPECT_TRUE(controller.errorMessage().isEmpty());
    EXPECT_TRUE(controller.isEnabled());
}

// The autostart folder on the failing disk.
class AutostartOnAFailingDisk : public test::FailingWritesTest<AutostartTest> {
protected:
    void SetUp() override
    {
        FailingWritesTest::SetUp();
        // A skip in the base SetUp returns only from that function, so this one goes on and has to
        // check before it uses the disk.
        if (!IsSkipped())
            qputenv("XDG_CONFIG_HOME", disk->path().toUtf8()); // put back by the temporary home
    }
};

TEST_P(AutostartOnAFailingDisk, AFailedRegistrationIsShownAndTheEntryThereStaysWhole)
{
    MemoryUserDefaults defaults;
    AutostartLoginItem item(executable);
    const QByteArray other = "[Desktop Entry]\nType=Application\nExec=/usr/bin/korvel\n";
    // Written before the fault begins, so that there is a whole entry to lose.
    test::writeFile(item.entryPath(), other);
    KorvelLoginItemController controller(defaults, item);

    // The fault covers just this one call; the checks and the second attempt run on a working
    // disk.
    disk->begin();
    controller.setEnabled(true);
    disk->end();
    // The reason after the prefix depends on the kind of fault, so it is left out of the
    // comparison.
    EXPECT_TRUE(controller.errorMessage().startsWith("Couldn't save app.korvel.Korvel.desktop. "))
        << controller.errorMessage().toStdString();
    EXPECT_EQ(controller.status(), Status::notFound);
    // A failed save must not truncate or half replace the existing entry, so its bytes have to be
    // unchanged.
    EXPECT_EQ(test::readFile(item.entryPath()), other);

    controller.setEnabled(true);
    EXPECT_TRUE(controller.errorMessage().isEmpty());
    EXPECT_TRUE(controller.isEnabled());
}

// Runs the test once for each kind of write fault, named after the fault.
INSTANTIATE_TEST_SUITE_P(, AutostartOnAFailingDisk, ::testing::ValuesIn(test::kWriteFaults), test::writeFaultName);

// Linux autostart has no approval step; the controller's rules for it are checked
// with a scripted service.
class ScriptedService final : public LoginItemService {
public:
    // Starts out waiting for approval. Registering is merely counted and leaves this state alone,
    // while unregistering ends it.
    Status current = Status::requiresApproval;
    int registrations = 0, unregistrations = 0, settingsOpened = 0;
    Status status() const override { return current; }
    void registerItem() override { ++registrations; }
    void unregisterItem() override
    {
        ++unregistrations;
        current = Status::notRegistered;
    }
    void openSettings() override { ++settingsOpened; }
};

TEST(KorvelLoginItemController, AwaitingApprovalOpensSettingsInsteadOfRegistering)
{
    MemoryUserDefaults defaults;
    ScriptedService service;
    KorvelLoginItemController controller(defaults, service);
    controller.start();
    EXPECT_EQ(defaults.boolValue("korvel.loginItem.initialized"), true);
    // Both counters only go up, so a sum of 0 means that neither call was made.
    EXPECT_EQ(service.registrations + service.settingsOpened, 0) << "nothing opens at start-up";

    // The item is registered already and lacks just the user's approval, so the controller leads
    // to the settings and doesn't register a second time.
    controller.setEnabled(true);
    EXPECT_EQ(service.settingsOpened, 1);
    EXPECT_EQ(service.registrations, 0);

    // Switching off works without approval and withdraws the pending registration.
    controller.setEnabled(false);
    EXPECT_EQ(service.unregistrations, 1);
    EXPECT_EQ(controller.status(), Status::notRegistered);
}

} // namespace
} // namespace korvel

/*
 * Runs the release install script under bash on a tar archive that cannot be unpacked in full. The
 * script must exit non-zero and leave the releases folder with no entries, hidden ones included.
 */
#include "tests/Platform/Updater/UpdateFixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace korvel {
namespace {

using test::TarEntry;

TEST(InstallReleaseScript, AFailedUnpackLeavesNoPartialRelease)
{
    QTemporaryDir home;
    std::vector<TarEntry> entries = test::sampleReleaseEntries("#!/bin/sh\n");
    entries.push_back(TarEntry::file(QStringLiteral("./share/korvel/release.json"), R"({"buildVersion":"58"})"));
    // A file where tar needs a folder: the unpack fails halfway.
    entries.push_back(TarEntry::file(QStringLiteral("./bin/korvel/more"), "x"));
    const QString archive = home.filePath(QStringLiteral("release.tar.gz"));
    QFile file(archive);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(test::makeTarArchive(entries));
    // Closed before the script starts, because another process reads the archive and would not see
    // bytes still in this object's buffer.
    file.close();

    QProcess script;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    // The script gets its data folder from the environment, so the path inspected at the end lies
    // under this value.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    script.setProcessEnvironment(environment);
    script.start(QStringLiteral("bash"), {QStringLiteral(KORVEL_INSTALL_RELEASE_SCRIPT), archive});
    ASSERT_TRUE(script.waitForFinished(30000));
    EXPECT_NE(script.exitCode(), 0);
    // entryList() is also empty for a folder that does not exist, so this holds whether or not the
    // script created releases.
    EXPECT_EQ(QDir(home.filePath(QStringLiteral("data/korvel-app/releases")))
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList())
        << script.readAllStandardError().toStdString();
}

} // namespace
} // namespace korvel

/*
 * Tests how releases are kept on disk and how an update feed is parsed. Most layout tests share a
 * fixture that packs entries into a tar file, hands it to unpack() to fill a folder under
 * releases, and uses activate() to make the current link lead there. That order matters:
 * activate() refuses a build that has no release, and cleanUp() decides what to keep from the link
 * and the running build. The feed test needs no files and works on JSON built in memory.
 */
#include "Platform/Updater/ReleaseLayout.h"
#include "Platform/Updater/UpdateFeed.h"
#include "tests/Platform/Updater/UpdateFixtures.h"
#include "tests/support/FlushTrace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

namespace korvel {
namespace {

using test::readFileOrEmpty;
using test::TarEntry;
using Kind = TarEntry::Kind;

// Makes the parent folders first, since QFile::open() does not. The fatal assertion leaves only
// this helper, so the calling test carries on after a failure here. The QFile closes as it goes
// out of scope, which puts the bytes on disk before the caller uses the path.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class ReleaseLayoutTest : public ::testing::Test {
protected:
    // Each call overwrites the same release.tar.gz, so a returned path holds the entries of the
    // latest call only. Unpack it before packing the next one.
    QString archive(const std::vector<TarEntry>& entries)
    {
        const QString path = folder.filePath(QStringLiteral("release.tar.gz"));
        writeFile(path, test::makeTarArchive(entries));
        return path;
    }
    // Hidden names and plain files are listed too, so a stray leftover shows up and not just
    // finished releases. Sorting by name lets tests compare with a fixed list.
    QStringList releases() const
    {
        return QDir(layout.releasesPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }

    // Must stay above layout: members are initialised in the order they are declared, and layout
    // takes its path from this folder.
    QTemporaryDir folder;
    ReleaseLayout layout{folder.filePath(QStringLiteral("korvel-app"))};
};

TEST_F(ReleaseLayoutTest, AGoodArchiveUnpacksByteForByteAndBecomesCurrent)
{
    const QByteArray program = "#!/bin/sh\necho korvel 58\n";
    // unpack() returns nullopt on success and a value on failure, so the EXPECT_TRUE checks on it
    // in the other tests mean that the archive was refused.
    ASSERT_EQ(layout.unpack(archive(test::sampleReleaseEntries(program)), QStringLiteral("58")), std::nullopt);
    const QString release = layout.releasePath(QStringLiteral("58"));
    EXPECT_EQ(readFileOrEmpty(release + QStringLiteral("/bin/korvel")), program);
    EXPECT_TRUE(QFileInfo(release + QStringLiteral("/bin/korvel")).isExecutable());
    // 70000 bytes are 136 tar blocks of 512 and 368 bytes more, so a match also shows that the
    // padding of the last block was not written to the file.
    EXPECT_EQ(readFileOrEmpty(release + QStringLiteral("/lib/korvel/libKorvelMedia.so")), QByteArray(70000, 'm'));
    EXPECT_EQ(readFileOrEmpty(release + QStringLiteral("/share/korvel/media.so")), QByteArray(70000, 'm'));
    EXPECT_EQ(releases(), QStringList{QStringLiteral("58")});

    // Unpacking alone must not switch releases; only activate() does.
    EXPECT_FALSE(layout.currentBuild());
    ASSERT_TRUE(layout.activate(QStringLiteral("58")));
    EXPECT_EQ(layout.currentBuild(), QStringLiteral("58"));
    // symLinkTarget() gives an absolute path even when the link stores a relative one, so this
    // checks where the link leads and not how it is written.
    EXPECT_EQ(QFileInfo(layout.currentPath()).symLinkTarget(), QFileInfo(release).canonicalFilePath());
    EXPECT_EQ(readFileOrEmpty(layout.stableLauncherPath()), program);
    EXPECT_FALSE(QFileInfo::exists(layout.currentPath() + QStringLiteral(".new")));
    // A refused activation must also leave the earlier link as it was, which the next check
    // confirms.
    EXPECT_FALSE(layout.activate(QStringLiteral("99"))) << "a release that is not there never becomes current";
    EXPECT_EQ(layout.currentBuild(), QStringLiteral("58"));
}

// A power cut during an update keeps each step done: every unpacked file and folder is on disk
// before the release takes its name, that name before "current" can lead to it, and the new
// "current" once it is in place.
TEST(ReleaseLayoutOnDisk, EachStepOfAnUpdateSurvivesAPowerCut)
{
    // The body has two roles. When tracedFolder() names a folder, it only performs the update
    // there and returns. Otherwise it goes straight to expectDurableRenames() with the two names
    // an update puts in place, the release before current. Keep the update steps inside this
    // branch.
    if (const QString folder = test::tracedFolder(); !folder.isEmpty()) {
        const ReleaseLayout layout(folder + QStringLiteral("/korvel-app"));
        const QString archive = folder + QStringLiteral("/release.tar.gz");
        writeFile(archive, test::makeTarArchive(test::sampleReleaseEntries("#!/bin/sh\n")));
        ASSERT_EQ(layout.unpack(archive, QStringLiteral("58")), std::nullopt);
        ASSERT_TRUE(layout.activate(QStringLiteral("58")));
        return;
    }
    test::expectDurableRenames({QStringLiteral("korvel-app/releases/58"), QStringLiteral("korvel-app/current")});
}

// Each case adds its entries after those of a good release, so only the additions can be the
// reason for a refusal, and what was unpacked ahead of them must be gone as well. The cases can
// share one layout because each has to leave it empty.
TEST_F(ReleaseLayoutTest, UnsafeArchivesLeaveNothingUnpacked)
{
    const QByteArray program = "#!/bin/sh\n";
    struct Case {
        const char* name;
        std::vector<TarEntry> extra;
    };
    // Link targets count from the folder that holds the link, and links on the way are followed.
    // Take a/b/c/d/e/esc: up leads four levels up, to a, and the four steps after it pass the
    // release, releases and korvel-app to reach the temporary folder, giving x there. Read as
    // plain text the same target is a/b/x, well inside. A check on the text alone would therefore
    // let it through.
    const Case cases[] = {
        {"parent path", {TarEntry::file(QStringLiteral("../x"), "x")}},
        {"nested parent path", {TarEntry::file(QStringLiteral("./bin/../../x"), "x")}},
        {"absolute path", {TarEntry::file(QStringLiteral("/etc/x"), "x")}},
        {"link out", {TarEntry::link(QStringLiteral("./share/out"), Kind::symlink, QStringLiteral("../../../etc"))}},
        {"absolute link", {TarEntry::link(QStringLiteral("./share/passwd"), Kind::symlink, QStringLiteral("/etc/passwd"))}},
        {"link out through another link",
         {TarEntry::link(QStringLiteral("./share/up"), Kind::symlink, QStringLiteral("..")),
          TarEntry::link(QStringLiteral("./share/hop"), Kind::symlink, QStringLiteral("up/.."))}},
        {"link out through a link, to a name not there yet",
         {TarEntry::link(QStringLiteral("./a/b/c/d/e/up"), Kind::symlink, QStringLiteral("../../../..")),
          TarEntry::link(QStringLiteral("./a/b/c/d/e/esc"), Kind::symlink, QStringLiteral("up/../../../../x"))}},
        {"link out through a link unpacked after it",
         {TarEntry::link(QStringLiteral("./share/esc"), Kind::symlink, QStringLiteral("here/../../x")),
          TarEntry::link(QStringLiteral("./share/here"), Kind::symlink, QStringLiteral("."))}},
        {"link inside another link's path",
         {TarEntry::link(QStringLiteral("./share/up"), Kind::symlink, QStringLiteral("../lib")),
          TarEntry::link(QStringLiteral("./share/up/x"), Kind::symlink, QStringLiteral("../../x"))}},
        {"links in a loop",
         {TarEntry::link(QStringLiteral("./share/ping"), Kind::symlink, QStringLiteral("pong/x")),
          TarEntry::link(QStringLiteral("./share/pong"), Kind::symlink, QStringLiteral("ping/x"))}},
        {"hard link", {TarEntry::link(QStringLiteral("./bin/again"), Kind::hardlink, QStringLiteral("./bin/korvel"))}},
        {"device", {TarEntry::special(QStringLiteral("./dev/null"), Kind::characterDevice)}},
        {"fifo", {TarEntry::special(QStringLiteral("./run/pipe"), Kind::fifo)}},
        {"set-user-id", {TarEntry::file(QStringLiteral("./bin/helper"), "x", 04755)}},
        {"set-group-id", {TarEntry::file(QStringLiteral("./bin/helper"), "x", 02755)}},
    };
    for (const Case& c : cases) {
        std::vector<TarEntry> entries = test::sampleReleaseEntries(program);
        // Order within a case counts. In the case with here, esc comes first, and its target reads
        // as x in the release's top folder. Once here exists and leads to share itself, the same
        // target is x in releases, outside the release.
        entries.insert(entries.end(), c.extra.begin(), c.extra.end());
        EXPECT_TRUE(layout.unpack(archive(entries), QStringLiteral("58"))) << c.name;
        EXPECT_TRUE(releases().isEmpty()) << c.name << ": " << releases().join(u' ').toStdString();
        // An entry ../x would land in releases, which the check above covers. These two look
        // further up, in the temporary folder and in korvel-app.
        EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("x")))) << c.name;
        EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("korvel-app/x")))) << c.name;
    }

    // Neither is an archive without the program, nor bytes that are no archive.
    EXPECT_TRUE(layout.unpack(archive({TarEntry::file(QStringLiteral("./lib/x"), "x")}), QStringLiteral("58")));
    writeFile(folder.filePath(QStringLiteral("noise")), QByteArray(5000, 'n'));
    EXPECT_TRUE(layout.unpack(folder.filePath(QStringLiteral("noise")), QStringLiteral("58")));
    // The archive is good here and the build name is at fault: taken as a path under releases,
    // ../58 would be korvel-app/58. releases() would not show that folder, so the returned error
    // is what counts.
    EXPECT_TRUE(layout.unpack(archive(test::sampleReleaseEntries(program)), QStringLiteral("../58")));
    EXPECT_TRUE(releases().isEmpty());
}

// The counterpart of the refused links: climbing with .. or passing through another link is fine
// as long as the end point stays in the release.
TEST_F(ReleaseLayoutTest, LinksThatStayInsideAreKept)
{
    std::vector<TarEntry> entries = test::sampleReleaseEntries("#!/bin/sh\n");
    // The lib link goes through up to a, one step back to the top folder, then into lib/korvel.
    // Read as plain text it would name a/b/c/d/e/lib/korvel, which does not exist. The last link
    // has no target at all, and is kept because the place it names is still inside.
    const std::pair<QString, QString> links[] = {
        {QStringLiteral("share/top"), QStringLiteral("..")}, // the release's own top folder
        {QStringLiteral("a/b/c/d/e/up"), QStringLiteral("../../../..")},
        {QStringLiteral("a/b/c/d/e/lib"), QStringLiteral("up/../lib/korvel")},
        {QStringLiteral("share/later"), QStringLiteral("../lib/not-made-yet")},
    };
    for (const auto& [path, target] : links)
        entries.push_back(TarEntry::link(QStringLiteral("./") + path, Kind::symlink, target));
    ASSERT_EQ(layout.unpack(archive(entries), QStringLiteral("58")), std::nullopt);

    const QString release = layout.releasePath(QStringLiteral("58"));
    // read_symlink() returns the text stored in the link, so this shows that targets are kept as
    // written and not rewritten to absolute paths.
    for (const auto& [path, target] : links)
        EXPECT_EQ(std::filesystem::read_symlink((release + u'/' + path).toStdString()), target.toStdString())
            << path.toStdString();
    EXPECT_EQ(QFileInfo(release + QStringLiteral("/share/top")).canonicalFilePath(),
              QFileInfo(release).canonicalFilePath());
    // Reading through both links proves that they work together, beyond having the right text.
    EXPECT_EQ(readFileOrEmpty(release + QStringLiteral("/a/b/c/d/e/lib/libKorvelMedia.so")), QByteArray(70000, 'm'));
}

TEST_F(ReleaseLayoutTest, StartCleansCrashLeftoversAndPrunesOtherReleases)
{
    // These releases are written straight into place without unpack(); a folder with bin/korvel in
    // it is enough for activate().
    for (const char* build : {"55", "56", "57", "58"})
        writeFile(layout.releasePath(QString::fromLatin1(build)) + QStringLiteral("/bin/korvel"), "#!/bin/sh\n");
    writeFile(layout.releasePath(QStringLiteral("59.partial")) + QStringLiteral("/bin/korvel"), "half");
    ASSERT_TRUE(layout.activate(QStringLiteral("57")));
    // Imitates an activation cut short: the new link exists under its temporary name but has not
    // replaced current. The relative target counts from korvel-app, where the link lies.
    ASSERT_TRUE(QFile::link(QStringLiteral("releases/58"), layout.currentPath() + QStringLiteral(".new")));

    // The running release and the current one stay; everything else goes.
    layout.cleanUp(QStringLiteral("56"));
    // 58 goes although it has the highest number and current.new leads to it. Neither fact
    // protects a release.
    EXPECT_EQ(releases(), (QStringList{QStringLiteral("56"), QStringLiteral("57")}));
    // isSymLink() looks at the link itself. exists() would follow it and report false once release
    // 58 is gone, even with the link still there.
    EXPECT_FALSE(QFileInfo(layout.currentPath() + QStringLiteral(".new")).isSymLink());
    EXPECT_EQ(layout.currentBuild(), QStringLiteral("57"));

    // Run from elsewhere, only the current release is kept.
    layout.cleanUp(std::nullopt);
    // 56 was kept above only because it was named as running; without that it is removed like the
    // others.
    EXPECT_EQ(releases(), QStringList{QStringLiteral("57")});
}

TEST_F(ReleaseLayoutTest, ARunInsideTheLayoutLaunchesThroughTheStableLauncher)
{
    const QString program = layout.releasePath(QStringLiteral("57")) + QStringLiteral("/bin/korvel");
    writeFile(program, "#!/bin/sh\n");
    ASSERT_TRUE(layout.activate(QStringLiteral("57")));
    const QString elsewhere = folder.filePath(QStringLiteral("build/bin/korvel"));
    writeFile(elsewhere, "#!/bin/sh\n");

    EXPECT_EQ(layout.runningBuild(program), QStringLiteral("57"));
    // Started through the link, the program still finds its release.
    EXPECT_EQ(layout.runningBuild(layout.stableLauncherPath()), QStringLiteral("57"));
    // The launch path goes through current and not through releases/57, so it still leads to a
    // program after another release is activated and this one is pruned.
    EXPECT_EQ(layout.launchPath(program), layout.stableLauncherPath());
    EXPECT_TRUE(layout.launchPath(program).endsWith(QStringLiteral("korvel-app/current/bin/korvel")));
    EXPECT_FALSE(layout.runningBuild(elsewhere));
    // A program outside the layout has no build here, and its own path comes back unchanged.
    EXPECT_EQ(layout.launchPath(elsewhere), elsewhere);
}

TEST(UpdateFeed, SkipsItemsForOtherMachinesAndItemsWithBadFields)
{
    const QJsonObject good{
        {QStringLiteral("displayVersion"), QStringLiteral("1.3")},
        {QStringLiteral("buildVersion"), QStringLiteral("58")},
        {QStringLiteral("architecture"), QStringLiteral("x86_64")},
        {QStringLiteral("url"), QStringLiteral("https://korvel.example/58.tar.gz")},
        {QStringLiteral("length"), 1000},
        {QStringLiteral("sha256"), QString(64, u'a')},
        {QStringLiteral("signature"), QString::fromLatin1(QByteArray(64, 's').toBase64())},
    };
    // Copies the good item and changes one field, so a skipped item can only be skipped for that
    // field. An undefined value removes the field instead of setting it.
    const auto with = [&](const char* field, const QJsonValue& value) {
        QJsonObject item = good;
        if (value.isUndefined())
            item.remove(QLatin1String(field));
        else
            item.insert(QLatin1String(field), value);
        return QJsonValue(item);
    };
    // Types are strict: a length given as text or a build given as a number is skipped, not
    // converted. Lengths of 0 and 10.5 fail as well, and z is no hex digit although that hash has
    // the right 64 characters. The last two entries are not objects at all.
    const QJsonValue skipped[] = {
        with("architecture", QStringLiteral("aarch64")),
        with("length", QStringLiteral("1000")),
        with("length", 0),
        with("length", 10.5),
        with("buildVersion", 58),
        with("buildVersion", QString()),
        with("displayVersion", QJsonValue::Undefined),
        with("url", QStringLiteral("not a url")),
        with("sha256", QStringLiteral("abc")),
        with("sha256", QString(64, u'z')),
        with("signature", QStringLiteral("c2hvcnQ=")),
        with("signature", QStringLiteral("***")),
        with("signature", QJsonValue::Undefined),
        QJsonArray{},
        7,
    };
    for (const QJsonValue& item : skipped) {
        // The bad item comes first, so the good one is found only if parsing goes on after a skip.
        const QByteArray text = QJsonDocument(QJsonObject{{QStringLiteral("items"), QJsonArray{item, good}}}).toJson();
        const auto items = parseUpdateFeed(text, QStringLiteral("x86_64"));
        ASSERT_TRUE(items) << text.toStdString();
        ASSERT_EQ(items->size(), 1u) << text.toStdString();
        EXPECT_EQ(items->front().item.buildVersion, QStringLiteral("58"));
        EXPECT_EQ(items->front().length, 1000);
        // The feed carries the hash as 64 hex digits; each pair aa becomes one byte 0xaa, which
        // gives 32 bytes.
        EXPECT_EQ(items->front().sha256, QByteArray(32, char(0xaa)));
        EXPECT_EQ(items->front().signature, QByteArray(64, 's'));
    }
    // One bad item is skipped, but a text that is not an object with an items array fails as a
    // whole. That keeps a broken feed distinct from one with nothing to offer.
    for (const char* notAFeed : {"", "{", "[]", R"({"items":{}})", R"({"entries":[]})"})
        EXPECT_FALSE(parseUpdateFeed(notAFeed, QStringLiteral("x86_64"))) << notAFeed;
}

} // namespace
} // namespace korvel

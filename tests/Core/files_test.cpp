/*
 * Tests how data files are written, cleaned up after and read back, mostly on real files in
 * temporary folders, and how the in-memory defaults report changes. An atomic write fills a
 * temporary named after its target and renames it into place, holding it meanwhile so that a
 * concurrent cleanup passes over it. Reading accepts regular files alone and reports a reason for
 * anything else. JsonDataFile builds on this: the outcome of load() decides whether a later save()
 * may touch the path. Several tests therefore depend on the order of setup, fault and check.
 */
#include "Core/AtomicFile.h"
#include "Core/AtomicFileTemporary.h"
#include "Core/KorvelError.h"
#include "Core/Log.h"
#include "Core/RegularFile.h"
#include "Core/UserDefaults.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/Fifo.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace korvel;

TEST(AtomicFile, ReplacesWholeFilesAndLeavesNoTemporaries)
{
    QTemporaryDir dir;
    // The folder "nested" doesn't exist yet, so the first write has to make it, while the second
    // replaces a file already there.
    const QString path = dir.filePath(QStringLiteral("nested/notes.json"));
    writeFileAtomically(path, "first");
    writeFileAtomically(path, "second");
    EXPECT_EQ(test::readFile(path), QByteArray("second"));
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("nested"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("notes.json")});
}

TEST(AtomicFile, ReportsAnUnwritableFolder)
{
    QTemporaryDir dir;
    // A regular file stands where the parent folder should be. This stops the write for root too,
    // which a folder without write permission would not.
    test::writeFile(dir.filePath(QStringLiteral("blocker")), "x");
    try {
        writeFileAtomically(dir.filePath(QStringLiteral("blocker/data.json")), "{}");
        FAIL() << "expected an error";
    } catch (const KorvelError& e) {
        // Just the start is compared, as the system's own reason may follow it.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Couldn't save data.json."))) << e.what();
    }
}

using AtomicFileOnAFailingDisk = test::FailingWritesTest<>;

TEST_P(AtomicFileOnAFailingDisk, AFailedWriteLeavesTheOriginalWholeAndNoTemporaryFile)
{
    const QString path = disk->path() + QStringLiteral("/notes.json");
    const QByteArray original = R"([{"id":"original","title":"kept"}])";
    // Written before the fault begins, so there is a whole file for the failing writes to
    // endanger.
    writeFileAtomically(path, original);
    // A file size limit shows up as EFBIG, the other faults as a full disk, ENOSPC.
    const QString reason =
        systemErrorDescription(GetParam() == test::WriteFault::fileSizeLimit ? EFBIG : ENOSPC);
    // The sizes fail at different moments: 200 bytes can sit in a buffer, so the error may come
    // only when it is flushed, while 102400 bytes overrun the buffer during the write itself.
    const struct {
        const char* name;
        QByteArray data;
    } cases[] = {
        {"within one buffered write", QByteArray(200, 'a')},
        {"larger than the write buffer and the disk", QByteArray(100 * 1024, 'b')},
    };
    disk->begin();
    for (const auto& c : cases) {
        try {
            writeFileAtomically(path, c.data);
            // ADD_FAILURE records the problem and goes on, where FAIL would return and skip the
            // remaining cases and disk->end().
            ADD_FAILURE() << "reported success: " << c.name;
        } catch (const KorvelError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Couldn't save notes.json. ") + reason) << c.name;
        }
        EXPECT_EQ(test::readFile(path), original) << c.name;
        // Hidden and System are included so that a leftover can't escape the listing by its name
        // or kind.
        EXPECT_EQ(QDir(disk->path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  QStringList{QStringLiteral("notes.json")})
            << c.name;
    }
    disk->end();
    // Once the fault is lifted the same path takes the same 200 bytes, so the failed attempts left
    // nothing behind that blocks a later save.
    writeFileAtomically(path, cases[0].data);
    EXPECT_EQ(test::readFile(path), cases[0].data);
}

// The empty first argument leaves the suite name without a prefix; each fault in kWriteFaults
// becomes a test of its own.
INSTANTIATE_TEST_SUITE_P(, AtomicFileOnAFailingDisk, ::testing::ValuesIn(test::kWriteFaults), test::writeFaultName);

// A link at the path is replaced by the new file, its target untouched, unless the caller
// follows it; the file keeps the mode of the one it replaces unless it is made owner-only.
TEST(AtomicFile, ALinkIsReplacedUnlessFollowedAndTheModeIsKeptOrMadePrivate)
{
    // The third case expects 0644 for a newly made file, which depends on the process's umask, so
    // this stays in scope for all cases.
    test::UsualFileModeMask mask;
    // A replaced link passes on no mode: its target has 0640, yet the new file gets the usual
    // 0644. Followed, the same target keeps its 0640. Owner-only access gives 0600 whatever stood
    // there before.
    const struct {
        const char* name;
        bool linked;
        FileAccess access;
        LinkAtPath link;
        int targetMode;  // of the file written through, or of the one replaced
        int writtenMode; // of the file at the path afterwards
    } cases[] = {
        {"a file, as it was", false, FileAccess::usual, LinkAtPath::replace, 0640, 0640},
        {"a file, owner only", false, FileAccess::ownerOnly, LinkAtPath::replace, 0644, 0600},
        {"a link, replaced", true, FileAccess::usual, LinkAtPath::replace, 0640, 0644},
        {"a link, replaced owner only", true, FileAccess::ownerOnly, LinkAtPath::replace, 0644, 0600},
        {"a link, followed", true, FileAccess::usual, LinkAtPath::follow, 0640, 0640},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        // The link's target lies in another folder, so the listing of dir at the end has to show
        // data.json and nothing else in every case.
        QTemporaryDir elsewhere;
        const QString path = dir.filePath(QStringLiteral("data.json"));
        const QString target = c.linked ? elsewhere.filePath(QStringLiteral("data.json")) : path;
        test::writeFile(target, "before");
        // Set explicitly because the mode a file gets at creation is cut by the umask.
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), mode_t(c.targetMode)), 0);
        if (c.linked) {
            ASSERT_TRUE(QFile::link(target, path));
        }

        writeFileAtomically(path, "after", c.access, c.link);
        // True for the last case alone; in the others the path must end up as a plain file.
        const bool throughLink = c.linked && c.link == LinkAtPath::follow;
        EXPECT_EQ(QFileInfo(path).isSymLink(), throughLink);
        EXPECT_EQ(test::readFile(path), QByteArray("after"));
        EXPECT_EQ(test::fileMode(throughLink ? target : path), c.writtenMode);
        if (c.linked && !throughLink) {
            EXPECT_EQ(test::readFile(target), QByteArray("before"));
            EXPECT_EQ(test::fileMode(target), c.targetMode);
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                  QStringList{QStringLiteral("data.json")});
    }
}

TEST(AtomicFileTemporary, NamesTheFileItIsATemporaryOf)
{
    // A temporary's name is a non-empty target name, a dot and exactly six ASCII letters or
    // digits: "a.b.c.000000" loses its last seven characters and gives "a.b.c". An empty target
    // means the name isn't a temporary's, as with five or seven characters after the dot.
    const struct {
        const char* name;
        const char* target;
    } cases[] = {
        {"notes.json.Ab12Cd", "notes.json"},
        {"meeting.json.zzzzzz", "meeting.json"},
        {"a.b.c.000000", "a.b.c"},
        {"notes.json", ""},
        {"notes.json.Ab12C", ""},
        {"notes.json.Ab12Cde", ""},
        {"notes.json.Ab-2Cd", ""},
        {"notes.json.Ab\u00e92Cd", ""},
        {".Ab12Cd", ""},
        {"notes.json.unreadable", ""},
    };
    for (const auto& c : cases) {
        // Read as UTF-8, the accented letter is one character and the suffix is six long, so the
        // name is refused for that letter. Read as Latin-1 it would be two, and the length alone
        // would refuse it.
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(atomicTemporaryTarget(name).toString(), QString::fromLatin1(c.target)) << c.name;
    }
}

// A folder after a cut-off write: only the unheld temporaries of the named file go; a writer's
// temporary stays while it holds it, after it closed its own descriptor too.
TEST(AtomicFileTemporary, RemovesOnlyTheUnheldTemporariesOfTheNamedFiles)
{
    QTemporaryDir dir;
    const auto path = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    for (const char* name : {"notes.json", "notes.json.Ab12Cd", "notes.json.bak", "other.json.Ab12Cd",
                             "notes.json.Held00", "elsewhere"})
        test::writeFile(path(name), "{}");
    // This link and the folder below are named just like temporaries of notes.json, so it is their
    // kind that must save them from the cleanup.
    ASSERT_TRUE(QFile::link(path("elsewhere"), path("notes.json.Link00")));
    ASSERT_TRUE(QDir().mkdir(path("notes.json.Fold00")));
    // Optional so that the hold can be ended partway through the test, as if its writer had gone.
    std::optional<AtomicTemporaryHold> writer(std::in_place);
    {
        const int descriptor = ::open(QFile::encodeName(path("notes.json.Held00")).constData(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(descriptor, 0);
        // The hold has to outlast the descriptor it was taken through, which is closed right after
        // this.
        ASSERT_TRUE(writer->take(descriptor));
        ::close(descriptor);
    }

    // Runs the cleanup anew at each call and gives the names it removed, joined by spaces.
    const auto removed = [&] { return removeAtomicWriteLeftoversOf(path("notes.json"), lcStorage).join(u' '); };
    EXPECT_EQ(removed(), "notes.json.Ab12Cd");
    EXPECT_EQ(QDir(dir.path())
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name)
                  .join(u' '),
              "elsewhere notes.json notes.json.Fold00 notes.json.Held00 notes.json.Link00 notes.json.bak "
              "other.json.Ab12Cd");

    // The writer is gone without renaming its temporary.
    writer.reset();
    // With the hold gone Held00 is an ordinary leftover. The link and the folder, still present,
    // are passed over again.
    EXPECT_EQ(removed(), "notes.json.Held00");
    EXPECT_TRUE(QFile::exists(path("elsewhere")));
}

// Writes to one file while another thread removes its leftovers over and over: every write
// keeps its temporary until its rename.
TEST(AtomicFileTemporary, ACleanupNeverRemovesATemporaryBeingWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.json"));
    // Atomic because the cleanup thread reads it while this thread clears it.
    std::atomic<bool> writing{true};
    std::thread cleanup([&] {
        while (writing)
            removeAtomicWriteLeftoversOf(path, lcStorage);
    });
    // Errors are counted instead of ending the test at once: leaving while the cleanup thread is
    // still joinable would terminate the whole program.
    int failures = 0;
    for (int write = 0; write < 500; ++write) {
        try {
            writeFileAtomically(path, QByteArray::number(write));
        } catch (const KorvelError&) {
            ++failures;
        }
    }
    // Has to come before the join, or the cleanup loop would never end.
    writing = false;
    cleanup.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(test::readFile(path), QByteArray("499"));
}

// A cleanup that removed the temporary before its writer held it: the writer makes another.
TEST(AtomicFileTemporary, AWriterDoesNotHoldATemporaryRemovedBeforeItsHold)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.json.Ab12Cd"));
    test::writeFile(path, "");
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(descriptor, 0);
    // The descriptor stays valid after the name is removed, so writing through it would still
    // succeed, but there would be no file left to rename. That is why take() must return false
    // here.
    ASSERT_TRUE(QFile::remove(path));
    AtomicTemporaryHold hold;
    EXPECT_FALSE(hold.take(descriptor));
    ::close(descriptor);
}

TEST(RegularFile, ReadsOnlyRegularFilesAndNeverWaits)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("notes.json"));
    test::writeFile(file, "[]");
    const QString link = dir.filePath(QStringLiteral("link.json"));
    ASSERT_TRUE(QFile::link(file, link));
    const QString fifo = dir.filePath(QStringLiteral("fifo.json"));
    // Opening a FIFO for reading normally blocks until a writer opens it, and this one has no
    // writer.
    test::makeFifo(fifo);
    const QString notRegular = QStringLiteral("It isn't a regular file.");
    const struct {
        const char* name;
        QString path;
        std::optional<QByteArray> content;
        QString reason;
        // Follows links by default, so only the last two cases have to name it.
        LinkAtName link = LinkAtName::follow;
    } cases[] = {
        {"a regular file", file, QByteArray("[]"), {}},
        {"a link to one", link, QByteArray("[]"), {}},
        {"a FIFO", fifo, std::nullopt, notRegular},
        {"a folder", dir.path(), std::nullopt, notRegular},
        {"an endless device", QStringLiteral("/dev/zero"), std::nullopt, notRegular},
        {"nothing", dir.filePath(QStringLiteral("missing.json")), std::nullopt, systemErrorDescription(ENOENT)},
        {"a regular file, links refused", file, QByteArray("[]"), {}, LinkAtName::refuse},
        {"a link, links refused", link, std::nullopt, QStringLiteral("It is a link to another file."),
         LinkAtName::refuse},
    };
    for (const auto& c : cases) {
        std::optional<QByteArray> content;
        QString reason;
        // The read runs inside a helper that checks it doesn't wait; content and reason are
        // captured by reference and compared afterwards.
        EXPECT_TRUE(test::readsWithoutWaiting(
            c.path, [&] { content = readRegularFile(c.path, reason, nullptr, c.link); }))
            << c.name;
        EXPECT_EQ(content, c.content) << c.name;
        if (!c.content) {
            EXPECT_EQ(reason, c.reason) << c.name;
        }
    }
}

TEST(JsonDataFile, AFifoInPlaceOfTheFileIsUnreadableAndKept)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("file-tray.json"));
    test::makeFifo(path);
    JsonDataFile fifo(path);
    EXPECT_TRUE(test::readsWithoutWaiting(path, [&] { EXPECT_FALSE(fifo.load()); }));
    EXPECT_EQ(fifo.state(), JsonDataFile::LoadState::Failed);
    EXPECT_EQ(fifo.loadError(), QStringLiteral("It isn't a regular file."));
    // Renaming a new file over the path would succeed and destroy the FIFO; the failed load is
    // what forbids it.
    EXPECT_THROW(fifo.save(Json::array()), KorvelError);
    EXPECT_TRUE(test::isFifo(path));
}

TEST(JsonDataFile, AFileThatFailedToLoadIsNotOverwritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("file-tray.json"));

    JsonDataFile missing(path);
    // load() returns false for a missing file as well as for a broken one, so state() has to tell
    // them apart: Missing allows the save below, Failed makes it throw.
    EXPECT_FALSE(missing.load());
    EXPECT_EQ(missing.state(), JsonDataFile::LoadState::Missing);
    missing.save(Json{{"items", Json::array()}});

    // A fresh object, so that Loaded comes from reading what the first one saved.
    JsonDataFile good(path);
    ASSERT_TRUE(good.load());
    EXPECT_EQ(good.state(), JsonDataFile::LoadState::Loaded);

    test::writeFile(path, "{ truncated");
    JsonDataFile broken(path);
    EXPECT_FALSE(broken.load());
    EXPECT_EQ(broken.state(), JsonDataFile::LoadState::Failed);
    EXPECT_FALSE(broken.loadError().isEmpty());
    EXPECT_THROW(broken.save(Json::object()), KorvelError);
    // The damaged bytes stay exactly as they were, so whatever they still hold can be recovered.
    EXPECT_EQ(test::readFile(path), QByteArray("{ truncated"));
}

TEST(MemoryUserDefaults, TypedValuesAndOneSignalPerRealChange)
{
    MemoryUserDefaults defaults;
    QSignalSpy spy(&defaults, &UserDefaults::changed);
    defaults.setBool(QStringLiteral("flag"), true);
    defaults.setBool(QStringLiteral("flag"), true);
    defaults.setString(QStringLiteral("name"), QStringLiteral("Korvel"));
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end.
    defaults.setData(QStringLiteral("blob"), QByteArray("\x00\x01\xff", 3));
    // Four calls but three signals: setting the flag to true again changes nothing.
    EXPECT_EQ(spy.count(), 3);
    EXPECT_EQ(defaults.boolValue(QStringLiteral("flag")), true);
    // A value of another type reads as absent and is not converted; numberOr() below likewise
    // falls back to its default for a string.
    EXPECT_EQ(defaults.stringValue(QStringLiteral("flag")), std::nullopt);
    EXPECT_EQ(defaults.dataValue(QStringLiteral("blob")), QByteArray("\x00\x01\xff", 3));
    EXPECT_EQ(defaults.numberOr(QStringLiteral("name"), 3), 3);
    defaults.remove(QStringLiteral("flag"));
    defaults.remove(QStringLiteral("flag"));
    // The first remove adds the fourth signal; the second finds no key and stays silent.
    EXPECT_EQ(spy.count(), 4);
    EXPECT_FALSE(defaults.contains(QStringLiteral("flag")));
}

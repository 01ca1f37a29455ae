/*
 * Moves files and folders into the Trash of a throwaway home and checks what ends up on disk: the
 * item under "files" and its record under "info". Every test makes its own TemporaryHome, calls
 * moveToTrash() and looks at the result, with readTrashInfo() decoding a record so that paths
 * compare as plain text. The first test is one sequence whose later steps rely on what earlier
 * ones left in the Trash. The second covers moves that throw and what they may not leave behind.
 */
#include "Platform/Trash/Trash.h"
#include "Core/KorvelError.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

using namespace korvel;

namespace {

// Reads a .trashinfo file the way a file manager restoring the item does.
struct TrashEntry {
    QString path;
    QString deletionDate;
};

TrashEntry readTrashInfo(const QString& file)
{
    const QString text = QString::fromUtf8(test::readFile(file));
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // value(0) yields an empty string when there are no lines, so an empty record fails this
    // expectation instead of reading out of range.
    EXPECT_EQ(lines.value(0), QStringLiteral("[Trash Info]"));
    TrashEntry entry;
    for (const QString& line : lines) {
        // 5 and 13 are the lengths of "Path=" and "DeletionDate=". Decoding turns "%C3%BC" back
        // into "ü". A missing key leaves its field empty, which the callers' comparisons then
        // report.
        if (line.startsWith(QStringLiteral("Path=")))
            entry.path = QUrl::fromPercentEncoding(line.mid(5).toLatin1());
        else if (line.startsWith(QStringLiteral("DeletionDate=")))
            entry.deletionDate = line.mid(13);
    }
    return entry;
}

} // namespace

TEST(Trash, MovesFilesAndFoldersIntoTheHomeTrashWithRestorableInfo)
{
    test::TemporaryHome home;
    const QString trash = home.dataHome() + QStringLiteral("/Trash");
    EXPECT_EQ(homeTrashDirectory(), trash);

    // A space, a percent sign, a hash and a non-ASCII letter in one name: a path recorded
    // unescaped, or escaped twice, would not match the bytes expected below.
    const QString work = home.path() + QStringLiteral("/Meetings/A b%#ü");
    QDir().mkpath(work + QStringLiteral("/Recording-1"));
    test::writeFile(work + QStringLiteral("/Recording-1/microphone.caf"), "audio");
    test::writeFile(work + QStringLiteral("/notes.txt"), "first");

    const QString movedFolder = moveToTrash(work + QStringLiteral("/Recording-1"));
    EXPECT_EQ(movedFolder, trash + QStringLiteral("/files/Recording-1"));
    EXPECT_FALSE(QFileInfo::exists(work + QStringLiteral("/Recording-1")));
    EXPECT_EQ(test::readFile(movedFolder + QStringLiteral("/microphone.caf")), "audio");

    const QString infoFile = trash + QStringLiteral("/info/Recording-1.trashinfo");
    const QByteArray raw = test::readFile(infoFile);
    // Every byte outside the unreserved set and "/" is percent-encoded, UTF-8 first.
    EXPECT_TRUE(raw.contains("Path=" + QFile::encodeName(home.path()).toPercentEncoding("/")
                             + "/Meetings/A%20b%25%23%C3%BC/Recording-1\n"))
        << raw.constData();
    const TrashEntry entry = readTrashInfo(infoFile);
    EXPECT_EQ(entry.path, work + QStringLiteral("/Recording-1"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$"))
                    .match(entry.deletionDate)
                    .hasMatch())
        << entry.deletionDate.toStdString();

    // The same name again gets a name of its own; nothing already in the Trash is replaced.
    EXPECT_EQ(moveToTrash(work + QStringLiteral("/notes.txt")), trash + QStringLiteral("/files/notes.txt"));
    // The first move emptied this path, so the same name can be made again; the different content
    // tells the two trashed files apart.
    test::writeFile(work + QStringLiteral("/notes.txt"), "second");
    EXPECT_EQ(moveToTrash(work + QStringLiteral("/notes.txt")), trash + QStringLiteral("/files/notes.2.txt"));
    EXPECT_EQ(test::readFile(trash + QStringLiteral("/files/notes.txt")), "first");
    EXPECT_EQ(test::readFile(trash + QStringLiteral("/files/notes.2.txt")), "second");
    // The record is named after the item's name in the Trash but holds the original path, so a
    // restore gives back notes.txt and not notes.2.txt.
    EXPECT_EQ(readTrashInfo(trash + QStringLiteral("/info/notes.2.txt.trashinfo")).path,
              work + QStringLiteral("/notes.txt"));

    // A leftover info file without its item (another program's crash) still reserves the name.
    test::writeFile(trash + QStringLiteral("/info/Recording-2.trashinfo"), "[Trash Info]\n");
    QDir().mkpath(work + QStringLiteral("/Recording-2"));
    EXPECT_EQ(moveToTrash(work + QStringLiteral("/Recording-2")), trash + QStringLiteral("/files/Recording-2.2"));

    // Restoring as a file manager does: the item goes back to the recorded path.
    ASSERT_TRUE(QDir().rename(movedFolder, entry.path));
    EXPECT_EQ(test::readFile(work + QStringLiteral("/Recording-1/microphone.caf")), "audio");
}

TEST(Trash, FailuresLeaveTheItemInPlaceAndNoEntryBehind)
{
    test::TemporaryHome home;
    const QString trash = home.dataHome() + QStringLiteral("/Trash");

    try {
        moveToTrash(home.path() + QStringLiteral("/missing.caf"));
        FAIL() << "a missing item was reported as trashed";
    } catch (const KorvelError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Couldn't move “missing.caf” to the Trash. No such file or directory"));
    }
    // A missing directory counts as empty too, so this holds whether or not the failed move
    // created the info folder.
    EXPECT_TRUE(QDir(trash + QStringLiteral("/info")).isEmpty());

    // A Trash whose "files" entry is not a folder cannot take anything.
    QDir().mkpath(trash + QStringLiteral("/info"));
    // A plain file takes the place of the folder. The info folder does exist, so a record written
    // before the move failed would show up in the last check.
    test::writeFile(trash + QStringLiteral("/files"), "not a folder");
    test::writeFile(home.path() + QStringLiteral("/system.caf"), "audio");
    EXPECT_THROW(moveToTrash(home.path() + QStringLiteral("/system.caf")), KorvelError);
    EXPECT_EQ(test::readFile(home.path() + QStringLiteral("/system.caf")), "audio");
    EXPECT_TRUE(QDir(trash + QStringLiteral("/info")).isEmpty());
}

/*
 * Plants cut-off temporaries in a meeting's folder and in the application's data folders, launches
 * Korvel over them and checks which names are gone. The files that must go are checked while it
 * runs, those that must stay only after it has been torn down.
 */
#include "Core/Uuid.h"
#include "Meetings/Model/MeetingRecord.h"
#include "Meetings/Repository/MeetingLibraryLayout.h"
#include "Platform/StandardLocations.h"
#include "tests/App/LaunchedKorvel.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <algorithm>

using namespace korvel;

// Korvel was killed while saving: a temporary stays beside each file it was writing in its data
// folder. The next start removes them as it opens each folder; a name of no file Korvel writes
// there stays.
TEST(KorvelApp, OpeningItsFoldersRemovesTheTemporariesOfCutOffSaves)
{
    test::TemporaryHome home;
    MeetingRecord record;
    record.id = QUuid::createUuid();
    record.status = MeetingStatus::ready;
    const QString meeting = meetingFolderPath(defaultMeetingLibraryDirectory(), record.id);
    test::writeFile(meeting + QStringLiteral("/meeting.json"), encodeMeetingRecord(record));
    const QString data = applicationSupportPath();
    const QString clip = newUuidString();
    // Each name is that of a data file with a dot and six characters added. The clipboard and
    // recording names are built on a UUID.
    const QStringList leftovers{
        meeting + QStringLiteral("/meeting.json.Ab12Cd"),
        data + QStringLiteral("/notes.json.Ab12Cd"),
        data + QStringLiteral("/file-tray.json.Ab12Cd"),
        data + QStringLiteral("/ClipboardHistory/") + clip + QStringLiteral(".png.Ab12Cd"),
        data + QStringLiteral("/ClipboardHistory/") + clip + QStringLiteral("-thumb.png.Ab12Cd"),
        data + QStringLiteral("/Recordings/.clip-lengths.json.Ab12Cd"),
        data + QStringLiteral("/Recordings/") + clip + QStringLiteral(".json.Ab12Cd"),
        data + QStringLiteral("/Recordings/") + clip + QStringLiteral(".txt.Ab12Cd"),
    };
    // Near misses: notes.md in a meeting's folder, an ending of three characters instead of six,
    // and names that hold no UUID.
    const QStringList others{
        meeting + QStringLiteral("/notes.md.Ab12Cd"),
        data + QStringLiteral("/notes.json.old"),
        data + QStringLiteral("/ClipboardHistory/photo.png.Ab12Cd"),
        data + QStringLiteral("/Recordings/Interview.txt.Ab12Cd"),
    };
    for (const QString& path : leftovers + others)
        test::writeFile(path, R"({"cut)");

    MemoryUserDefaults defaults;
    {
        test::LaunchedKorvel korvel(defaults);
        const auto exists = [](const QString& path) { return QFile::exists(path); };
        // The result of the wait is not checked here, because the loop below then names each path
        // that is still there.
        test::pumpUntil([&] { return std::none_of(leftovers.begin(), leftovers.end(), exists); });
        for (const QString& path : leftovers)
            EXPECT_FALSE(QFile::exists(path)) << qPrintable(path);
    }
    // Every store's worker has finished with its folder.
    for (const QString& path : others)
        EXPECT_TRUE(QFile::exists(path)) << qPrintable(path);
}

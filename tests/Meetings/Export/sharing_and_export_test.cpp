/*
 * Covers what happens to rendered notes on their way out: the attribution setting, the copy to the
 * system clipboard, the proposed file name and folder, and the written file. Contents are compared
 * with the output of the renderers, with a few literal checks so that the comparison is not the
 * only proof. The clipboard test goes through QGuiApplication, so the test program needs one
 * running. File tests work in temporary folders.
 */
#include "Meetings/Export/MeetingNotesExportFile.h"
#include "Meetings/Export/MeetingNotesRendering.h"
#include "Meetings/Export/MeetingNotesSharing.h"
#include "tests/support/TestSupport.h"
#include "Platform/Clipboard/QtClipboardWriter.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>

using namespace korvel;

TEST(NotesSharing, AttributionIsOnUnlessTheSettingIsFalse)
{
    // Only a stored boolean false turns the attribution off. A missing value, a string or the
    // number 0 leaves it on, so 0 must not be read as false.
    const struct {
        std::optional<Json> stored;
        bool expected;
    } cases[] = {{std::nullopt, true}, {Json(true), true}, {Json(false), false}, {Json("no"), true}, {Json(0), true}};
    for (const auto& c : cases) {
        MemoryUserDefaults defaults;
        // The key is written out here, not taken from the constant: if its spelling changed,
        // settings already saved would be lost, and the false row would fail.
        if (c.stored)
            defaults.setValue(QStringLiteral("meetingShareAttribution"), *c.stored);
        EXPECT_EQ(notesIncludeAttribution(defaults), c.expected) << (c.stored ? c.stored->dump() : "absent");
    }
}

TEST(NotesSharing, CopiesPlainTextAndMarkdownWithoutTheTranscript)
{
    MeetingRecord record;
    record.event.title = QStringLiteral("Sync");
    record.summary = MeetingSummary{};
    record.summary->decisions = {{QStringLiteral("d"), QStringLiteral("Ship"), {}}};
    // The record has a transcript so that its absence from the copied text means something.
    record.transcript = {{QStringLiteral("m0"), QStringLiteral("you"), QStringLiteral("Hello"), 0, 1,
                          MeetingAudioTrack::microphone}};
    MemoryUserDefaults defaults;
    defaults.setBool(kMeetingShareAttributionKey, false);
    QtClipboardWriter clipboard;
    copyMeetingNotes(record, clipboard, defaults);

    // The clipboard owns this object, so the test must not delete it.
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    // The order counts too: plain text is offered first, then Markdown.
    EXPECT_EQ(copied->formats(), (QStringList{QStringLiteral("text/plain"), QStringLiteral("net.daringfireball.markdown")}));
    EXPECT_EQ(copied->text(), meetingNotesPlainText(record, false, false));
    // Fixes the ending literally: neither transcript nor attribution may follow the decisions.
    EXPECT_TRUE(copied->text().endsWith(QStringLiteral("Decisions\n• Ship\n")));
    EXPECT_EQ(QString::fromUtf8(copied->data(QStringLiteral("net.daringfireball.markdown"))),
              meetingNotesMarkdown(record, false, false));
    EXPECT_TRUE(QString::fromUtf8(copied->data(QStringLiteral("net.daringfireball.markdown")))
                    .endsWith(QStringLiteral("## Decisions\n- Ship\n")));
}

TEST(NotesExportFile, ProposedNamesStayInsideTheChosenFolder)
{
    const QString longTitle(300, QChar(0x00E9)); // "é", two bytes in UTF-8
    // Slashes become hyphens first and leading dots go afterwards: "../../.ssh" turns into
    // "..-..-.ssh" and then "-..-.ssh". Line feed and tab become spaces, while control characters
    // and spaces at the ends disappear. A title with nothing left, such as "..", falls back to
    // Meeting. The long title is cut to 120 characters, which is 240 bytes, or 243 with the
    // extension.
    const struct {
        QString title;
        QString expected;
    } cases[] = {
        {QString(), QStringLiteral("Meeting.md")},
        {QStringLiteral("Q3/Q4 plan"), QStringLiteral("Q3-Q4 plan.md")},
        {QStringLiteral(".."), QStringLiteral("Meeting.md")},
        {QStringLiteral("../../.ssh/authorized_keys"), QStringLiteral("-..-.ssh-authorized_keys.md")},
        {QStringLiteral(" .hidden plan "), QStringLiteral("hidden plan.md")},
        {QStringLiteral("Stand\nup\tnow") + QChar(0x7F), QStringLiteral("Stand up now.md")},
        {QChar(0) + QStringLiteral("x"), QStringLiteral("x.md")},
        {longTitle, QString(120, QChar(0x00E9)) + QStringLiteral(".md")},
    };
    const QString folder = QStringLiteral("/home/ann/Documents");
    for (const auto& c : cases) {
        const QString name = proposedNotesExportFileName(c.title);
        EXPECT_EQ(name, c.expected) << c.title.toStdString();
        // A separator left in the name would make the parent of the joined path differ from the
        // chosen folder.
        EXPECT_EQ(QFileInfo(QDir(folder).filePath(name)).absolutePath(), folder) << name.toStdString();
        // Common file systems limit a name to 255 bytes, not characters, so the UTF-8 size is what
        // counts.
        EXPECT_LE(name.toUtf8().size(), 255);
    }
}

// The save dialog opens where the file can go: the documents folder once it exists, else home.
TEST(NotesExportFile, ProposesAFolderThatExists)
{
    test::TemporaryHome home;
    // Documents does not exist yet in the temporary home, so the proposal falls back to the home
    // folder. The second call has to look again, not reuse this answer.
    EXPECT_EQ(proposedNotesExportPath(QStringLiteral("Plan")), home.path() + QStringLiteral("/Plan.md"));
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Documents")));
    EXPECT_EQ(proposedNotesExportPath(QStringLiteral("Plan")), home.path() + QStringLiteral("/Documents/Plan.md"));
}

TEST(NotesExportFile, WritesPlainTextOnlyForTxtFiles)
{
    QTemporaryDir folder;
    MeetingRecord record;
    record.event.title = QStringLiteral("Plan");
    record.transcript = {{QStringLiteral("m0"), QStringLiteral("you"), QStringLiteral("Hello"), 0, 1,
                          MeetingAudioTrack::microphone}};
    // The last suffix decides, whatever its case: notes.TXT is plain text, while notes.txt.md and
    // a name with no suffix are Markdown.
    const struct {
        const char* name;
        bool plain;
    } cases[] = {{"notes.md", false}, {"notes.TXT", true}, {"notes", false}, {"notes.txt.md", false}};
    for (const auto& c : cases) {
        const QString path = folder.filePath(QString::fromUtf8(c.name));
        writeMeetingNotesExport(record, path, true);
        const QString expected = c.plain ? meetingNotesPlainText(record, true, true) : meetingNotesMarkdown(record, true, true);
        EXPECT_EQ(QString::fromUtf8(test::readFile(path)), expected) << c.name;
        EXPECT_TRUE(expected.contains(QStringLiteral("Hello"))) << "exports carry the transcript";
    }
    // The loop has already written notes.md as a file, so nothing can be created beneath it. This
    // check depends on running after the loop.
    EXPECT_THROW(writeMeetingNotesExport(record, folder.filePath(QStringLiteral("notes.md/inside.md")), true),
                 KorvelError);
}

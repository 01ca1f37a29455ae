/*
 * Pins down the strings the notes screens show, using tables of inputs and expected results. The
 * title, preview and search tests each treat blank text and line breaks by a different rule, and
 * the last test fixes the exact wording for counts, empty lists, save state, copied text and
 * dates.
 */
#include "Modules/Notes/NotesText.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

TEST(NotesText, DisplayTitleTrimsAndNamesUntitledNotes)
{
    const struct {
        const char* title;
        const char* shown;
    } cases[] = {
        {"", "Untitled note"},
        {"  \n\t \n", "Untitled note"},
        {"  Two words \n", "Two words"},
        {"Plan", "Plan"},
        {"<b>not bold</b>", "<b>not bold</b>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(noteDisplayTitle(QString::fromUtf8(c.title)), QString::fromUtf8(c.shown)) << c.title;
}

TEST(NotesText, PreviewPutsTheBodyOnOneLine)
{
    // A body of one space is not empty, so it keeps its space instead of becoming the placeholder.
    // "\r\n" turns into one space, while "\n\n" turns into two.
    const struct {
        const char* body;
        const char* preview;
    } cases[] = {
        {"", "An open page."},
        {"a\nb", "a b"},
        {"a\r\nb\n\nc", "a b  c"},
        {" ", " "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(notePreview(QString::fromUtf8(c.body)), QString::fromUtf8(c.preview)) << c.body;
}

TEST(NotesText, SearchUsesTheTrimmedQueryOnTitleAsTypedAndBody)
{
    // Search sees the title as typed, so "untitled" does not find a note whose title is blank.
    // Line breaks stay as they are: "a b" misses "a\nb". Matching ignores case and accents, and
    // "ß" equals "SS".
    const struct {
        const char* query;
        const char* title;
        const char* body;
        bool matches;
    } cases[] = {
        {"CAFE", "", "Meet at the café", true},
        {"café", "CAFE", "", true},
        {"  plan \n", "The Plan", "", true},
        {"   ", "", "", true},
        {"", "x", "y", true},
        {"untitled", "", "body", false},
        {"untitled", "  ", "", false},
        {"a b", "a\nb", "", false},
        {"straße", "", "STRASSE", true},
        {"milk", "Shopping", "eggs\nmilk", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NoteSearch(QString::fromUtf8(c.query)).matches(QString::fromUtf8(c.title), QString::fromUtf8(c.body)),
                  c.matches)
            << c.query << " in " << c.title << " / " << c.body;
    }
}

TEST(NotesText, LibraryAndEditorTexts)
{
    EXPECT_EQ(noteCountLine(0), "0 notes · Saved on this computer");
    EXPECT_EQ(noteCountLine(1), "1 note · Saved on this computer");
    EXPECT_EQ(noteCountLine(12), "12 notes · Saved on this computer");

    EXPECT_EQ(emptyNotesHeadline(""), "Catch it before\nit slips away.");
    EXPECT_EQ(emptyNotesLine(""), "Make a note. Pick it up whenever.");
    // A single space counts as a query here, although the search itself trims it and then matches
    // everything.
    for (const char* query : {" ", "zebra"}) {
        EXPECT_EQ(emptyNotesHeadline(QString::fromLatin1(query)), "Nothing here yet.");
        EXPECT_EQ(emptyNotesLine(QString::fromLatin1(query)), "Try another word or phrase.");
    }
    EXPECT_EQ(noteSaveState(false), "Saved");
    EXPECT_EQ(noteSaveState(true), "Unsaved changes");

    EXPECT_EQ(copiedNoteText("", "x"), "Untitled note\n\nx");
    EXPECT_EQ(copiedNoteText(" Plan ", "a\nb"), "Plan\n\na\nb");

    // Noon UTC is still March 4 in zones from UTC-12 to UTC+11, so a local reading gives the same
    // day there.
    const ReferenceDate march4 = ReferenceDate::fromDateTime(QDateTime(QDate(2026, 3, 4), QTime(12, 0), Qt::UTC));
    EXPECT_EQ(noteDateText(march4, QLocale(QLocale::English, QLocale::UnitedStates)), "Mar 4");
    EXPECT_EQ(noteDateText(march4, QLocale(QLocale::German, QLocale::Germany)), "4. März");
}

} // namespace
} // namespace korvel

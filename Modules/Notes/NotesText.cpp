/*
 * Turns a note's fields, the number of notes and the search query into display text, and decides
 * whether a note matches a query. The functions keep no state, so each result follows from the
 * arguments, the locale and the installed translation; NoteSearch alone holds something, the
 * folded query.
 */
#include "Modules/Notes/NotesText.h"

#include "Core/Locale/DateFormatting.h"
#include "Core/Text/TextFolding.h"

#include <QCoreApplication>

namespace korvel {

QString noteDisplayTitle(const QString& title)
{
    const QString trimmed = title.trimmed();
    return trimmed.isEmpty() ? QCoreApplication::translate("NotesStore", "Untitled note") : trimmed;
}

QString notePreview(const QString& body)
{
    if (body.isEmpty())
        return QCoreApplication::translate("NotesModuleView", "An open page.", "Preview for a note with no body");
    QString line = body;
    // Pairs go first so that a Windows line break becomes one space; left to the loop, "a\r\nb"
    // would get two.
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar& c : line) {
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return line;
}

QString noteDateText(ReferenceDate date, const QLocale& locale)
{
    return formatDate(date, QStringLiteral("MMMd"), locale);
}

QString copiedNoteText(const QString& title, const QString& body)
{
    return noteDisplayTitle(title) + QStringLiteral("\n\n") + body;
}

NoteSearch::NoteSearch(const QString& query) : m_folded(foldedCaseAndDiacritics(query.trimmed())) {}

bool NoteSearch::matches(const QString& title, const QString& body) const
{
    // Title and body are searched apart, so a phrase running from one into the other does not
    // match.
    return m_folded.isEmpty() || foldedCaseAndDiacritics(title).contains(m_folded)
        || foldedCaseAndDiacritics(body).contains(m_folded);
}

QString noteCountLine(int count)
{
    if (count == 1)
        return QCoreApplication::translate("NotesModuleView", "1 note · Saved on this computer",
                                           "Under the notes headline when there is one note");
    // The count picks the translation's plural form and replaces %n; 0 comes here too.
    return QCoreApplication::translate("NotesModuleView", "%n notes · Saved on this computer",
                                       "Under the notes headline; %n counts all notes", count);
}

QString emptyNotesHeadline(const QString& query)
{
    return query.isEmpty() ? QCoreApplication::translate("NotesModuleView", "Catch it before\nit slips away.")
                           : QCoreApplication::translate("NotesModuleView", "Nothing here yet.");
}

QString emptyNotesLine(const QString& query)
{
    return query.isEmpty() ? QCoreApplication::translate("NotesModuleView", "Make a note. Pick it up whenever.")
                           : QCoreApplication::translate("NotesModuleView", "Try another word or phrase.");
}

QString noteSaveState(bool hasUnsavedChanges)
{
    return hasUnsavedChanges ? QCoreApplication::translate("NotesModuleView", "Unsaved changes")
                             : QCoreApplication::translate("NotesModuleView", "Saved");
}

} // namespace korvel

#pragma once
// The texts the notes view shows, and its search rule.

#include "Core/ReferenceDate.h"

#include <QLocale>
#include <QString>

namespace korvel {

// `title` trimmed of white space and line breaks, or "Untitled note" when nothing is left.
QString noteDisplayTitle(const QString& title);
// The body on one line (each line break a space), or "An open page." for an empty body.
QString notePreview(const QString& body);
// Abbreviated month and day in the locale ("Mar 4").
QString noteDateText(ReferenceDate date, const QLocale& locale = QLocale());
// What the copy button puts on the clipboard: the display title, two line breaks, the body.
QString copiedNoteText(const QString& title, const QString& body);

// Matching for the library's search field, folded once per query.
class NoteSearch {
public:
    explicit NoteSearch(const QString& query);
    // True for an empty query (after trimming); else whether the title as typed or the body
    // contains it, ignoring case and diacritics.
    bool matches(const QString& title, const QString& body) const;

private:
    QString m_folded;
};

// "3 notes · Saved on this computer" for all notes in the store.
QString noteCountLine(int count);
// The empty library's headline and line; they follow the query as typed, untrimmed.
QString emptyNotesHeadline(const QString& query);
QString emptyNotesLine(const QString& query);
// "Saved", or "Unsaved changes" after a failed save.
QString noteSaveState(bool hasUnsavedChanges);

} // namespace korvel

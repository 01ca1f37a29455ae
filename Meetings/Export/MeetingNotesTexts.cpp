/*
 * Supplies the translated headings, speaker label and footers for the notes renderer. The texts
 * are looked up when asked for, under one translation context, and the footers have the product's
 * address filled in after translation.
 */
#include "Meetings/Export/MeetingNotesTexts.h"

#include <QCoreApplication>

namespace korvel {

namespace {

// `text` must be a literal marked with `QT_TRANSLATE_NOOP` at the call: the extraction tool cannot
// see a string that arrives here as a variable.
QString heading(const char* text)
{
    return QCoreApplication::translate("MeetingNotes", text, "Heading in shared meeting notes");
}

} // namespace

QString notesSummaryHeading() { return heading(QT_TRANSLATE_NOOP("MeetingNotes", "Summary")); }
QString notesDecisionsHeading() { return heading(QT_TRANSLATE_NOOP("MeetingNotes", "Decisions")); }
QString notesActionItemsHeading() { return heading(QT_TRANSLATE_NOOP("MeetingNotes", "Action items")); }
QString notesTranscriptHeading() { return heading(QT_TRANSLATE_NOOP("MeetingNotes", "Transcript")); }

QString unidentifiedVoiceLabel()
{
    return QCoreApplication::translate("MeetingNotes", "Voice",
                                       "Label for transcript speech without an identified speaker");
}

// The host is a place marker, so translators can move it within the sentence.
QString plainTextNotesFooter()
{
    return QCoreApplication::translate("MeetingNotes", "Notes by Korvel (%1), recorded and written on this computer.",
                                       "Plain-text footer of shared notes")
        .arg(kProductWebSiteHost);
}

// The renderer wraps this text in underscores for emphasis.
QString markdownNotesAttribution()
{
    // Fixed on first use, so every footer of a run reads the same.
    static const QString attribution =
        QCoreApplication::translate("MeetingNotes", "Notes by [Korvel](%1), recorded and written on this computer.",
                                    "Markdown footer of shared notes; keep the link")
            .arg(kProductWebSiteAddress);
    return attribution;
}

} // namespace korvel

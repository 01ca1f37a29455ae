/*
 * Decides what the notes tab shows by looking only at the record and its timeline.
 * `meetingNotesContent` picks between notes, nothing and the pending view, `meetingNotesSections`
 * lists the sections in display order, and `meetingNotesProvenance` words the closing line. The
 * functions keep no state, so their results hold only for the record they were given.
 */
#include "Meetings/Detail/Notes/MeetingNotesRules.h"

#include <QCoreApplication>

namespace korvel {

MeetingNotesContent meetingNotesContent(const MeetingRecord& meeting)
{
    // Tested before the status, so a meeting that is processed again keeps its existing notes on
    // screen.
    if (meeting.summary)
        return MeetingNotesContent::notes;
    return isProcessing(meeting.status) ? MeetingNotesContent::nothing : MeetingNotesContent::pending;
}

QList<MeetingNotesSection> meetingNotesSections(const MeetingRecord& meeting, const MeetingTimeline& timeline)
{
    QList<MeetingNotesSection> sections;
    if (meeting.offersNotesUpdate())
        sections << MeetingNotesSection::updateCard;
    // Suggestions appear only while the record has no categories of its own. The optional is
    // tested before it is dereferenced.
    if (meeting.categories.isEmpty() && meeting.suggestedCategories && !meeting.suggestedCategories->isEmpty())
        sections << MeetingNotesSection::suggestedTopics;
    if (!timeline.shares.isEmpty())
        sections << MeetingNotesSection::people;
    // The sections above don't depend on a summary, so a meeting without notes can still list its
    // people. Those below read the summary.
    if (!meeting.summary)
        return sections;
    const MeetingSummary& summary = *meeting.summary;
    if (!summary.overview.isEmpty())
        sections << MeetingNotesSection::overview;
    if (!summary.decisions.isEmpty())
        sections << MeetingNotesSection::decisions;
    if (!summary.actionItems.isEmpty())
        sections << MeetingNotesSection::actionItems;
    // Asks the filtered list, not `summary.sections`: three sections without a single point would
    // otherwise announce an empty topics block.
    if (!meetingTopicSections(summary).isEmpty())
        sections << MeetingNotesSection::topics;
    return sections;
}

QList<MeetingNoteSection> meetingTopicSections(const MeetingSummary& summary)
{
    QList<MeetingNoteSection> sections;
    for (const MeetingNoteSection& section : summary.sections) {
        if (!section.points.isEmpty())
            sections << section;
    }
    return sections;
}

QString meetingNotesProvenance(const MeetingRecord& meeting)
{
    const auto text = [](const char* source) { return QCoreApplication::translate("MeetingNotes", source); };
    std::optional<MeetingNoteTemplate> style = meeting.summary ? meeting.summary->noteTemplate : std::nullopt;
    // These two styles get the same line as no style at all, so neither is named to the reader.
    if (style == MeetingNoteTemplate::automatic || style == MeetingNoteTemplate::general)
        style.reset();
    // One of the two audio files is enough to point the reader to the recording; with neither, the
    // transcript is what remains to check against.
    const bool hasAudio = meeting.microphoneFile || meeting.systemFile;
    if (style) {
        const QString form = hasAudio
            ? text(QT_TRANSLATE_NOOP("MeetingNotes",
                                     "Written on this computer as %1 notes. Check details against the recording."))
            : text(QT_TRANSLATE_NOOP("MeetingNotes",
                                     "Written on this computer as %1 notes. Check details against the transcript."));
        return form.arg(displayName(*style));
    }
    return hasAudio ? text(QT_TRANSLATE_NOOP("MeetingNotes", "Written on this computer. Check details against the recording."))
                    : text(QT_TRANSLATE_NOOP("MeetingNotes", "Written on this computer. Check details against the transcript."));
}

} // namespace korvel

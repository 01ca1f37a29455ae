/*
 * Turns note sections and a meeting timeline into topic cards. The functions are free and hold no
 * state, so the caller passes in the toggled set, the section list and the playback focus.
 * meetingTopicCards ties them together: it finds the chapter under the playhead once, then looks
 * up each section's own chapter and derives the badge, detail line and open state from it. The
 * open state is stored as differences from a default that depends on the section count, so the
 * same count must go into every call that reads or changes it.
 */
#include "Meetings/Detail/Topics/MeetingTopicChapters.h"

#include "Meetings/Model/MeetingTexts.h"

#include <QCoreApplication>

#include <algorithm>

namespace korvel {

bool meetingTopicsOpenByDefault(qsizetype sectionCount) { return sectionCount < 3; }

bool meetingTopicIsOpen(const QString& sectionID, qsizetype sectionCount, const QSet<QString>& toggled)
{
    // The inequality acts as an exclusive or. With two sections the default is open, so a toggled
    // id gives true != true and the card is closed; with five sections the same id gives false !=
    // true and the card is open.
    return meetingTopicsOpenByDefault(sectionCount) != toggled.contains(sectionID);
}

bool meetingTopicsAllOpen(const QList<MeetingNoteSection>& sections, const QSet<QString>& toggled)
{
    // An empty list counts as all open.
    return std::all_of(sections.cbegin(), sections.cend(), [&](const MeetingNoteSection& section) {
        return meetingTopicIsOpen(section.id, sections.size(), toggled);
    });
}

QSet<QString> meetingTopicsAfterToggleAll(const QList<MeetingNoteSection>& sections, const QSet<QString>& toggled)
{
    // The empty set stands for the default state, so it is the answer whenever the wanted state is
    // the default. With four sections all open, true != false returns the empty set and everything
    // closes; with two sections all open, true != true falls through to listing every id, which
    // closes both.
    if (meetingTopicsAllOpen(sections, toggled) != meetingTopicsOpenByDefault(sections.size()))
        return {};
    QSet<QString> all;
    for (const MeetingNoteSection& section : sections)
        all.insert(section.id);
    return all;
}

QString meetingTopicsToggleAllTitle(const QList<MeetingNoteSection>& sections, const QSet<QString>& toggled)
{
    if (sections.size() < 2)
        return {};
    return meetingTopicsAllOpen(sections, toggled) ? QCoreApplication::translate("MeetingTopics", "Collapse all")
                                                   : QCoreApplication::translate("MeetingTopics", "Expand all");
}

std::optional<MeetingTimeline::Chapter> meetingSectionChapter(const MeetingTimeline& timeline, const QString& sectionID)
{
    for (const MeetingTimeline::Chapter& chapter : timeline.chapters) {
        if (chapter.sectionID == sectionID)
            return chapter;
    }
    return std::nullopt;
}

std::optional<MeetingTimeline::Chapter> meetingPlayingChapter(const MeetingRecord& meeting,
                                                              const MeetingTimeline& timeline, bool isPlaying,
                                                              const std::optional<QString>& focusSegmentID)
{
    if (!isPlaying || !focusSegmentID)
        return std::nullopt;
    // The focus names a segment, not a time, so its start is looked up first and then mapped to a
    // chapter. A focus id that is not in this transcript gives no chapter.
    for (const MeetingTranscriptSegment& segment : meeting.transcript) {
        if (segment.id == *focusSegmentID)
            return timeline.chapter(segment.start);
    }
    return std::nullopt;
}

QStringList meetingChapterSpeakerNames(const MeetingRecord& meeting, const QStringList& speakerIDs)
{
    // Ids without a matching speaker are dropped before counting, so they never add to "+N". Five
    // known speakers give two names and "+3". The pointers refer into meeting.speakers and are
    // valid only while the meeting is unchanged.
    QList<const MeetingSpeaker*> known;
    for (const QString& id : speakerIDs) {
        const auto found = std::find_if(meeting.speakers.cbegin(), meeting.speakers.cend(),
                                        [&](const MeetingSpeaker& speaker) { return speaker.id == id; });
        if (found != meeting.speakers.cend())
            known.append(&*found);
    }
    QStringList names;
    for (qsizetype i = 0; i < std::min<qsizetype>(known.size(), 2); ++i)
        names.append(known[i]->displayName());
    if (known.size() >= 3)
        names.append(QStringLiteral("+") + QString::number(known.size() - 2));
    return names;
}

QString meetingChapterDetail(const MeetingRecord& meeting, const std::optional<MeetingTimeline::Chapter>& chapter)
{
    QStringList items;
    // Without a chapter there are no speaker ids either, so the result is an empty string.
    if (chapter)
        items.append(meetingDurationText(chapter->start) + QChar(0x2013) + meetingDurationText(chapter->end));
    const QStringList names = meetingChapterSpeakerNames(meeting, chapter ? chapter->speakerIDs : QStringList());
    if (!names.isEmpty())
        items.append(names.join(QStringLiteral(", ")));
    return items.join(QStringLiteral(" \u00B7 "));
}

QList<MeetingTopicCard> meetingTopicCards(const MeetingRecord& meeting, const QList<MeetingNoteSection>& sections,
                                          const MeetingTimeline& timeline, const QSet<QString>& toggled,
                                          bool isPlaying, const std::optional<QString>& focusSegmentID)
{
    const auto playing = meetingPlayingChapter(meeting, timeline, isPlaying, focusSegmentID);
    QList<MeetingTopicCard> cards;
    for (const MeetingNoteSection& section : sections) {
        const auto chapter = meetingSectionChapter(timeline, section.id);
        MeetingTopicCard card;
        card.sectionID = section.id;
        card.title = section.title;
        // The bookmark badge wins over the number badge, although the number below is still filled
        // in when the section has a chapter.
        if (isMarkedMomentsSection(meeting, section))
            card.badge = MeetingTopicBadge::bookmark;
        else if (chapter)
            card.badge = MeetingTopicBadge::number;
        if (chapter)
            card.number = chapter->number;
        card.detail = meetingChapterDetail(meeting, chapter);
        card.isOpen = meetingTopicIsOpen(section.id, sections.size(), toggled);
        // Section ids are compared rather than chapters, so the card stays marked when the
        // playhead is in a later chapter of the same section.
        card.isPlaying = chapter && playing && playing->sectionID == section.id;
        cards.append(card);
    }
    return cards;
}

} // namespace korvel

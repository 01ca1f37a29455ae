#pragma once
// The topics block of the notes as chapter cards: which cards are open, the expand/collapse
// choice, the card of the chapter under the playhead, and each card's badge and detail line.

#include "Meetings/Model/MeetingRecord.h"
#include "Meetings/Repository/MeetingTimeline.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace korvel {

// Fewer than three sections start open; `toggled` holds the sections that differ from that.
bool meetingTopicsOpenByDefault(qsizetype sectionCount);
bool meetingTopicIsOpen(const QString& sectionID, qsizetype sectionCount, const QSet<QString>& toggled);
bool meetingTopicsAllOpen(const QList<MeetingNoteSection>& sections, const QSet<QString>& toggled);
// The toggled set after "Expand all" or "Collapse all": every card opened, or every card closed.
QSet<QString> meetingTopicsAfterToggleAll(const QList<MeetingNoteSection>& sections, const QSet<QString>& toggled);
// "Collapse all" while every card is open, else "Expand all"; empty below two sections.
QString meetingTopicsToggleAllTitle(const QList<MeetingNoteSection>& sections, const QSet<QString>& toggled);

// The first chapter made from the section.
std::optional<MeetingTimeline::Chapter> meetingSectionChapter(const MeetingTimeline& timeline, const QString& sectionID);
// The chapter under the playhead: only while this meeting sounds and the focus names one of
// its transcript segments.
std::optional<MeetingTimeline::Chapter> meetingPlayingChapter(const MeetingRecord& meeting,
                                                              const MeetingTimeline& timeline, bool isPlaying,
                                                              const std::optional<QString>& focusSegmentID);

enum class MeetingTopicBadge { bookmark, number, untimed };
struct MeetingTopicCard {
    QString sectionID;
    QString title;
    MeetingTopicBadge badge = MeetingTopicBadge::untimed;
    int number = 0;
    QString detail; // empty: no detail line
    bool isOpen = false;
    bool isPlaying = false;
    bool operator==(const MeetingTopicCard&) const = default;
};

// The speaker names of a chapter: the first two known speakers, then "+N" for the rest.
QStringList meetingChapterSpeakerNames(const MeetingRecord& meeting, const QStringList& speakerIDs);
// "0:00–4:05 · Ana, Ben, +3".
QString meetingChapterDetail(const MeetingRecord& meeting, const std::optional<MeetingTimeline::Chapter>& chapter);

// One card per section, in order.
QList<MeetingTopicCard> meetingTopicCards(const MeetingRecord& meeting, const QList<MeetingNoteSection>& sections,
                                          const MeetingTimeline& timeline, const QSet<QString>& toggled,
                                          bool isPlaying, const std::optional<QString>& focusSegmentID);

} // namespace korvel

/*
 * Builds records with fixed ids, UTC dates and texts, so that the search tests can write their
 * expected values by hand. The small builders for ids, dates, segments and action items feed
 * searchMeeting, which gives a bare finished meeting, and notesMeeting, which adds speakers, a
 * transcript and a summary. The transcript and the summary refer to each other by segment id, so a
 * changed id must be changed in both.
 */
#pragma once
// Meetings built in code for the search tests.

#include "Meetings/Model/MeetingRecord.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QUuid>

namespace korvel::test {

// Days are counted in this zone, one hour ahead of UTC in winter and two in summer, so a late UTC
// evening can fall on the next day.
inline const QTimeZone kBerlin("Europe/Berlin");

inline QUuid searchUuid(int n)
{
    // The number fills the last group with twelve decimal digits, so 7 ends in 000000000007. It
    // must not be negative, as a minus sign would make the text an invalid UUID.
    return QUuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

inline ReferenceDate searchDate(const QString& isoUtc)
{
    // The text needs its trailing Z; without it Qt reads the time as local and the result depends
    // on the machine.
    return ReferenceDate::fromDateTime(QDateTime::fromString(isoUtc, Qt::ISODate));
}

inline MeetingRecord searchMeeting(int n, const QString& title, const QString& startedAtUtc,
                                   QStringList attendees = {})
{
    MeetingRecord record;
    record.id = searchUuid(n);
    record.event.title = title;
    record.event.attendees = std::move(attendees);
    record.startedAt = searchDate(startedAtUtc);
    record.status = MeetingStatus::ready;
    return record;
}

inline MeetingTranscriptSegment segment(const QString& id, const QString& speakerID, const QString& text, double start)
{
    MeetingTranscriptSegment s;
    s.id = id;
    s.speakerID = speakerID;
    s.text = text;
    s.start = start;
    s.end = start + 2;
    // The track follows from the speaker: kMeetingYouSpeakerID gives the microphone, another id
    // the system audio.
    s.track = speakerID == kMeetingYouSpeakerID ? MeetingAudioTrack::microphone : MeetingAudioTrack::system;
    return s;
}

inline MeetingActionItem action(const QString& id, const QString& text, std::optional<QString> owner = std::nullopt,
                                std::optional<QString> due = std::nullopt, QStringList segmentIDs = {})
{
    MeetingActionItem item;
    item.id = id;
    item.text = text;
    item.owner = std::move(owner);
    item.dueText = std::move(due);
    item.segmentIDs = std::move(segmentIDs);
    return item;
}

// "Zephyr sync": notes with an overview point, a section point, a decision, two action items
// (one dismissed) and a transcript of two speakers, one of them named "Ben Okafor".
inline MeetingRecord notesMeeting(int n = 1, const QString& startedAtUtc = QStringLiteral("2026-03-10T09:00:00Z"))
{
    MeetingRecord record = searchMeeting(n, QStringLiteral("Zephyr sync"), startedAtUtc, {QStringLiteral("Ana Lima")});
    record.speakers = {{QStringLiteral("you"), QStringLiteral("You")},
                       {QStringLiteral("speaker-1"), QStringLiteral("Ben Okafor")},
                       {QStringLiteral("speaker-2"), QStringLiteral("Speaker 2")}};
    record.categories = {QStringLiteral("Pricing")};
    // The last segment repeats the id system-2 and starts at 3, before the others, so lookups by
    // id meet a duplicate and the list is not in time order.
    record.transcript = {segment(QStringLiteral("microphone-1"), QStringLiteral("you"), QStringLiteral("Let us talk budget."), 4),
                         segment(QStringLiteral("system-1"), QStringLiteral("speaker-1"), QStringLiteral("The budget stays flat."), 9),
                         segment(QStringLiteral("system-2"), QStringLiteral("speaker-2"), QStringLiteral("Prices rise in May."), 15),
                         segment(QStringLiteral("system-2"), QStringLiteral("speaker-2"), QStringLiteral("Repeated id."), 3)};
    MeetingSummary summary;
    summary.overview = {{QStringLiteral("o1"), QStringLiteral("Prices rise."), {QStringLiteral("system-2")}}};
    // The id nowhere belongs to no segment, so readers of a summary point have to cope with a
    // source that does not exist.
    summary.sections = {{QStringLiteral("s1"), QStringLiteral("Budget"),
                         {{QStringLiteral("p1"), QStringLiteral("Budget flat."), {QStringLiteral("system-1"), QStringLiteral("nowhere")}}}}};
    summary.decisions = {{QStringLiteral("d1"), QStringLiteral("Raise prices"), {}}};
    summary.actionItems = {action(QStringLiteral("a1"), QStringLiteral("Send the memo"), QStringLiteral("Ana"),
                                  QStringLiteral("Friday"), {QStringLiteral("microphone-1")}),
                           action(QStringLiteral("a2"), QStringLiteral("Dropped idea"))};
    // Set afterwards because the action builder has no parameter for it.
    summary.actionItems[1].isDismissed = true;
    record.summary = summary;
    return record;
}

} // namespace korvel::test

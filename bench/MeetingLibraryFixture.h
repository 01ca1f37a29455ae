/*
 * Builds made-up meeting records in memory and writes them, encoded, to a temporary folder for
 * benchmarks to read. The first request for the folder pays for building and writing every record;
 * later ones in the process get the same path at once. Ask for it before timing starts, or the
 * writing is measured too. Callers share the folder, so a change one makes on disk is there for
 * the next.
 */
#pragma once
// A library of 1,000 meetings, each with a one-hour transcript, written once per process.

#include "Core/AtomicFile.h"
#include "Meetings/Model/MeetingRecord.h"
#include "Meetings/Repository/MeetingLibraryLayout.h"

#include <QTemporaryDir>

namespace korvel::bench {

inline constexpr int kLibraryMeetings = 1000;
// Times the 5 s step of the segments this gives the 3600 s duration, so change them together.
inline constexpr int kSegmentsPerHour = 720; // one every five seconds

inline MeetingRecord oneHourMeeting(int index)
{
    MeetingRecord record;
    record.event.title = QStringLiteral("Weekly planning %1").arg(index);
    record.event.attendees = {QStringLiteral("ann.lee@example.com"), QStringLiteral("bob@example.com")};
    // Starts lie one duration apart, so meetings follow back to back: index 2 starts at 700007200.
    record.startedAt = ReferenceDate{700000000.0 + index * 3600.0};
    record.duration = 3600;
    record.status = MeetingStatus::ready;
    record.microphoneFile = QStringLiteral("microphone.caf");
    record.systemFile = QStringLiteral("system.caf");
    record.speakers = {{QStringLiteral("you"), QStringLiteral("You")}, {QStringLiteral("speaker-1"), QStringLiteral("Ann Lee")}};
    for (int i = 0; i < kSegmentsPerHour; ++i) {
        // Segments 0, 3, 6 and so on are the user's; the last, 719, runs from 3595 to 3599.2 s.
        const bool mine = i % 3 == 0;
        record.transcript.append({(mine ? QStringLiteral("microphone-") : QStringLiteral("system-")) + QString::number(i),
                                  mine ? QStringLiteral("you") : QStringLiteral("speaker-1"),
                                  QStringLiteral("We should move the launch review to Thursday so design can finish "
                                                 "the last screens, number %1.")
                                      .arg(i),
                                  i * 5.0, i * 5.0 + 4.2,
                                  mine ? MeetingAudioTrack::microphone : MeetingAudioTrack::system});
    }
    MeetingSummary summary;
    for (int i = 0; i < 5; ++i) {
        summary.overview.append({QStringLiteral("o%1").arg(i), QStringLiteral("Overview point %1").arg(i),
                                 {QStringLiteral("system-%1").arg(i * 7 + 1)}});
        summary.decisions.append({QStringLiteral("d%1").arg(i), QStringLiteral("Decision %1").arg(i),
                                  {QStringLiteral("system-%1").arg(i * 11 + 2)}});
    }
    record.summary = summary;
    return record;
}

// The library's folder.
inline QString meetingLibrary()
{
    // Removed with its contents when the statics are destroyed at exit.
    static QTemporaryDir folder;
    // Declared after the folder because its initializer, which runs once, writes there.
    static const bool written = [] {
        for (int i = 0; i < kLibraryMeetings; ++i) {
            const MeetingRecord record = oneHourMeeting(i);
            writeFileAtomically(meetingRecordPath(folder.path(), record.id), encodeMeetingRecord(record));
        }
        return true;
    }();
    (void)written;
    return folder.path();
}

} // namespace korvel::bench

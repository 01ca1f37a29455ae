#pragma once
// The parts of a meeting store over the library in `directory` on the system clock and Qt's
// scheduler: no analysis, a trashed meeting's folder removed, "auto" meaning en_US. The
// capture and the playback output are the caller's (none: nothing records, nothing plays).

#include "Core/Clock.h"
#include "Meetings/Store/MeetingHub.h"

#include <QDir>
#include <QString>

#include <memory>

namespace korvel::test {

inline MeetingStoreParts systemMeetingStoreParts(const QString& directory,
                                                 std::shared_ptr<MeetingCaptureControl> capture = nullptr,
                                                 std::shared_ptr<AudioPlaybackOutput> playbackOutput = nullptr)
{
    return MeetingStoreParts{
        .capture = std::move(capture),
        .analyzer = nullptr,
        .directory = directory,
        .trashItem = [](const QString& path) { QDir(path).removeRecursively(); },
        .clock = SystemClock::shared(),
        .scheduler = QtScheduler::shared(),
        .systemLocale = [] { return QStringLiteral("en_US"); },
        .playbackOutput = std::move(playbackOutput),
    };
}

} // namespace korvel::test

#pragma once
// What playback needs of the library: where a meeting's track files are, whether the meeting
// is being deleted, and where a failure shows.

#include <QString>
#include <QUuid>

#include <optional>

namespace korvel {

class MeetingPlaybackLibrary {
public:
    virtual ~MeetingPlaybackLibrary() = default;

    // The path of the meeting's track file `name`; nullopt when there is none.
    virtual std::optional<QString> trackPath(const std::optional<QString>& name, const QUuid& meetingID) const = 0;
    // The meeting is being deleted: it does not play.
    virtual bool isDeleting(const QUuid& meetingID) const = 0;
    // Shows a failure or a warning of playback to the user.
    virtual void showPlaybackError(const QString& message) = 0;
};

} // namespace korvel

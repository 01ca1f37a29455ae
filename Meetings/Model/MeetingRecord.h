#pragma once
// The unit of persistence of a meeting, saved as "meeting.json" in the meeting's folder.

#include "Core/Json.h"
#include "Core/JsonView.h"
#include "Core/KorvelError.h"
#include "Core/ReferenceDate.h"
#include "Meetings/Model/MeetingAudioTrack.h"
#include "Meetings/Model/MeetingBookmark.h"
#include "Meetings/Model/MeetingEventContext.h"
#include "Meetings/Model/MeetingNoteTemplate.h"
#include "Meetings/Model/MeetingSpeaker.h"
#include "Meetings/Model/MeetingStatus.h"
#include "Meetings/Model/MeetingStopReason.h"
#include "Meetings/Model/MeetingSummary.h"
#include "Meetings/Model/MeetingTranscriptSegment.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace korvel {

inline const QString kMeetingRecordFileName = QStringLiteral("meeting.json");
inline const QString kMeetingMicrophoneFileName = QStringLiteral("microphone.caf");
inline const QString kMeetingSystemFileName = QStringLiteral("system.caf");

struct MeetingRecord {
    QUuid id = QUuid::createUuid();
    MeetingEventContext event;
    ReferenceDate startedAt = ReferenceDate::fromDateTime(QDateTime::currentDateTimeUtc());
    double duration = 0; // seconds
    MeetingStatus status = MeetingStatus::recording;
    std::optional<QString> microphoneFile;
    std::optional<QString> systemFile;
    double microphoneOffset = 0; // meeting time of each track's first sample
    double systemOffset = 0;
    QList<MeetingSpeaker> speakers;
    QStringList categories;
    std::optional<QStringList> suggestedCategories;
    QList<MeetingTranscriptSegment> transcript;
    std::optional<MeetingSummary> summary;
    std::optional<QString> summaryUnavailableReason;
    std::optional<QString> errorMessage;
    QStringList warnings;
    QList<MeetingBookmark> bookmarks;
    MeetingNoteTemplate noteTemplate = MeetingNoteTemplate::automatic;
    std::optional<MeetingStopReason> stopReason;
    std::optional<qint64> notesRevision;

    // The summary's action items that are not dismissed, in order; empty without notes.
    QList<MeetingActionItem> visibleActionItems() const;
    // The first action item with this id; null without notes or such an item.
    MeetingActionItem* actionItem(const QString& actionID);
    // True for a ready record with notes and a transcript whose notes predate revision 2.
    bool offersNotesUpdate() const;
    // The display name of the speaker with this id, or the localized "Speaker".
    QString speakerName(const std::optional<QString>& speakerID) const;
    // Who owns an action item, as a name: its trimmed owner text, else its owner speaker.
    std::optional<QString> actionOwnerName(const MeetingActionItem& item) const;

    bool operator==(const MeetingRecord&) const = default;
};

// The notes revision the current notes generation stamps.
inline constexpr qint64 kCurrentNotesRevision = 2;

// The words that name a meeting rather than what was said in it: the title, the attendees,
// the speakers' stored names and the topics, separated by spaces; with a `partLength`, each
// of them cut to at most that many UTF-16 units.
QString meetingNamingText(const MeetingRecord& record, std::optional<qsizetype> partLength = std::nullopt);

enum class MeetingRecordCodingError { nonFiniteNumber };
QString errorMessage(MeetingRecordCodingError error);

Json toJson(const MeetingRecord& record);
// Throws JsonDecodeError when the record is rejected; its path names the field.
MeetingRecord meetingRecordFromJson(const Json& object);

// The compact text of "meeting.json". Throws Failure<MeetingRecordCodingError> when a
// number in the record is not finite, which JSON cannot hold; nothing is produced then.
QByteArray encodeMeetingRecord(const MeetingRecord& record);
// Throws JsonDecodeError for text that is no JSON or no valid record. Reads through
// meetingRecordFromJsonView where it can, else through Json and meetingRecordFromJson.
MeetingRecord decodeMeetingRecord(const QByteArray& data);
// The record read straight from parsed text: the transcript, nearly all of a long
// meeting's file, from the parser's values, every other key through Json and
// meetingRecordFromJson. Equal to meetingRecordFromJson of the same text read as Json;
// nullopt for a record that does not read this way or is rejected, whose error
// meetingRecordFromJson then gives.
std::optional<MeetingRecord> meetingRecordFromJsonView(const JsonView& root);

} // namespace korvel

#pragma once
// What the analysis of a recording hands to the store to write into the record. Never stored.

#include "Meetings/Model/MeetingSpeaker.h"
#include "Meetings/Model/MeetingSummary.h"
#include "Meetings/Model/MeetingTranscriptSegment.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvel {

struct MeetingAnalysisResult {
    QList<MeetingSpeaker> speakers;
    QList<MeetingTranscriptSegment> transcript;
    std::optional<MeetingSummary> summary;
    std::optional<QString> summaryUnavailableReason;
    QStringList warnings;
};

} // namespace korvel

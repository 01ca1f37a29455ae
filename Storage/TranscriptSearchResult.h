#pragma once
// One recording found in the transcript index.

#include "Core/ReferenceDate.h"

#include <QString>
#include <QUrl>
#include <QUuid>

namespace korvel {

struct TranscriptSearchResult {
    QUuid recordingID; // the result's identity
    QUrl audioURL;
    ReferenceDate date; // when it was recorded
    double duration = 0; // seconds
    QString transcript;

    bool operator==(const TranscriptSearchResult&) const = default;
};

} // namespace korvel

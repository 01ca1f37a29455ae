#pragma once
// How voice separation and its model download fail, each with the sentence the user sees.

#include <QString>

namespace korvel {

enum class MeetingSpeakerDiarizerError {
    modelsMissing,     // a model file is missing or of the wrong size
    invalidDownload,   // a model file failed its check
    noDownloadAddress, // the engine needs files and no usable download address is set
};

QString errorMessage(MeetingSpeakerDiarizerError error);

} // namespace korvel

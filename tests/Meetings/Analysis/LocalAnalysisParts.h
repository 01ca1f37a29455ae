#pragma once
// The local analysis on real parts for tests and benches: pocketsphinx, the signal-processing
// diarizer and a language model client with no server set up.

#include "Meetings/Analysis/DspDiarizationEngine.h"
#include "Meetings/Analysis/MeetingAnalysisPipeline.h"
#include "Meetings/Analysis/MeetingSpeakerDiarizer.h"
#include "Platform/LanguageModel/HttpLanguageModelClient.h"
#include "Platform/Speech/PocketsphinxSpeechFramework.h"

#include <QTemporaryDir>

#include <memory>

namespace korvel::test {

// The steps, with the diarizer's models and the client's settings under `dir`.
inline MeetingLocalAnalysisSteps localStepsWithoutLanguageModel(const QTemporaryDir& dir)
{
    return MeetingLocalAnalysisSteps(
        std::make_shared<PocketsphinxSpeechFramework>(),
        std::make_shared<MeetingSpeakerDiarizer>(DspDiarizationEngine::kind(), dir.filePath(QStringLiteral("models"))),
        std::make_shared<HttpLanguageModelClient>(dir.filePath(QStringLiteral("no-language-model.json"))));
}

// An en_US meeting titled "Planning" of these two tracks, both starting at 0.
inline MeetingAnalysisInput planningMeeting(const QString& microphone, const QString& system)
{
    MeetingAnalysisInput input;
    input.title = QStringLiteral("Planning");
    input.localeIdentifier = QStringLiteral("en_US");
    input.tracks = {{MeetingAudioTrack::microphone, microphone, 0}, {MeetingAudioTrack::system, system, 0}};
    return input;
}

} // namespace korvel::test

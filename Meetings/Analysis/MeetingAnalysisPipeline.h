#pragma once
// One recorded meeting turned into named speakers, a timed transcript, notes and warnings:
// tracks transcribed in order, voices separated on the system track, echo dropped, names
// repaired, speakers named and notes written. Only a meeting without readable audio or
// without speech fails as a whole; the other steps degrade into warnings.

#include "Core/Cancellation.h"
#include "Meetings/Analysis/MeetingAnalysisProgress.h"
#include "Meetings/Model/MeetingAnalysisResult.h"
#include "Meetings/Model/MeetingAudioTrack.h"
#include "Meetings/Model/MeetingNoteTemplate.h"
#include "Meetings/Model/MeetingVocabulary.h"
#include "Meetings/Notes/MeetingNotesPipeline.h"
#include "Meetings/Transcript/MeetingTimedText.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace korvel {

class LanguageModelClient;
class MeetingSpeakerDiarizer;
class SpeechFramework;

struct MeetingAnalysisTrackInput {
    MeetingAudioTrack track = MeetingAudioTrack::microphone;
    QString path;
    double offset = 0; // seconds from the start of the recording; finite and not negative
};

struct MeetingAnalysisInput {
    QString title;
    QList<MeetingAnalysisTrackInput> tracks; // in the order they are processed
    QString localeIdentifier;
    QStringList attendees;
    QList<double> bookmarks;
    MeetingNoteTemplate noteTemplate = MeetingNoteTemplate::automatic;
    QStringList selfNames;
    QStringList declinedAttendees;
    MeetingVocabulary vocabulary;
};

// What the pipeline asks of speech, voices and the language model. Every operation blocks
// the calling worker and throws Cancelled when `token` is cancelled.
class MeetingAnalysisSteps {
public:
    using Fraction = std::function<void(double)>;
    virtual ~MeetingAnalysisSteps() = default;

    // A track's final sentences; throws Failure<MeetingAnalysisError> speechUnavailable or
    // speechModelMissing, or another error when the file cannot be transcribed.
    virtual QList<MeetingTimedText> transcribe(const QString& path, const QString& localeIdentifier,
                                               const QStringList& terms, const CancellationToken& token) = 0;
    // Whether every speaker-model file is in place.
    virtual bool speakerModelInstalled() = 0;
    // The file's speaker spans.
    virtual QList<MeetingSpeakerSpan> separateVoices(const QString& path, std::optional<int> maxSpeakers,
                                                     const Fraction& progress, const CancellationToken& token) = 0;
    // The segments with misheard names repaired; never fails.
    virtual QList<MeetingTranscriptSegment> correctedNames(const QList<MeetingTranscriptSegment>& segments,
                                                           const MeetingVocabulary& vocabulary,
                                                           const QStringList& names, const QString& title,
                                                           const QString& localeIdentifier,
                                                           const CancellationToken& token) = 0;
    // Why notes cannot be written for the language now; absent when they can.
    virtual std::optional<QString> summaryUnavailableReason(const QString& localeIdentifier) = 0;
    // One notes run.
    virtual MeetingNotesOutcome summarize(const MeetingNotesRequest& request, const Fraction& progress,
                                          const CancellationToken& token) = 0;
};

// The steps on this computer: file transcription on the speech framework, the speaker
// diarizer, and the local language model for name repair and notes.
class MeetingLocalAnalysisSteps final : public MeetingAnalysisSteps {
public:
    MeetingLocalAnalysisSteps(std::shared_ptr<SpeechFramework> speech, std::shared_ptr<MeetingSpeakerDiarizer> diarizer,
                              std::shared_ptr<LanguageModelClient> languageModel);

    QList<MeetingTimedText> transcribe(const QString& path, const QString& localeIdentifier, const QStringList& terms,
                                       const CancellationToken& token) override;
    bool speakerModelInstalled() override;
    QList<MeetingSpeakerSpan> separateVoices(const QString& path, std::optional<int> maxSpeakers,
                                             const Fraction& progress, const CancellationToken& token) override;
    QList<MeetingTranscriptSegment> correctedNames(const QList<MeetingTranscriptSegment>& segments,
                                                   const MeetingVocabulary& vocabulary, const QStringList& names,
                                                   const QString& title, const QString& localeIdentifier,
                                                   const CancellationToken& token) override;
    std::optional<QString> summaryUnavailableReason(const QString& localeIdentifier) override;
    MeetingNotesOutcome summarize(const MeetingNotesRequest& request, const Fraction& progress,
                                  const CancellationToken& token) override;

private:
    std::shared_ptr<SpeechFramework> m_speech;
    std::shared_ptr<MeetingSpeakerDiarizer> m_diarizer;
    std::shared_ptr<LanguageModelClient> m_languageModel;
};

namespace MeetingAnalysisPipeline {

using ProgressHandler = std::function<void(const MeetingAnalysisProgress&)>;

// The reason a result carries when the notes run failed.
QString notesFailedReason();

// The whole analysis. Throws Failure<MeetingAnalysisError> (unreadableAudio, invalidTiming,
// noSpeech, speechUnavailable, speechModelMissing) or Cancelled.
MeetingAnalysisResult analyze(MeetingAnalysisSteps& steps, const MeetingAnalysisInput& input,
                              const ProgressHandler& progress, const CancellationToken& token);

// The notes step for a transcript: names repaired first when a vocabulary is given. A
// failed notes run gives a result without notes and with notesFailedReason(). Throws
// noSpeech for an empty transcript, or Cancelled.
MeetingAnalysisResult summarizeSavedTranscript(MeetingAnalysisSteps& steps, const QString& title,
                                               const QList<MeetingTranscriptSegment>& transcript,
                                               const QString& localeIdentifier, const QList<MeetingSpeaker>& speakers,
                                               const QStringList& attendees, const QList<double>& bookmarks,
                                               MeetingNoteTemplate noteTemplate,
                                               const std::optional<MeetingVocabulary>& vocabulary,
                                               const ProgressHandler& progress, const CancellationToken& token);

} // namespace MeetingAnalysisPipeline

} // namespace korvel

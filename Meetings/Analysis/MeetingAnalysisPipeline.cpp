/*
 * Turns the tracks of one recording into segments, cleans and names them, and passes the outcome
 * to the notes step. The pipeline functions reach speech, voices and the language model through a
 * MeetingAnalysisSteps reference, and MeetingLocalAnalysisSteps forwards those calls to the local
 * services. The functions keep their working state in locals, so nothing carries over from one run
 * to the next. analyze finishes by calling summarizeSavedTranscript, which also works alone on a
 * stored transcript. Cancellation passes through each catch block, while other failures either end
 * the run or shrink to a warning or a reason in the result.
 */
#include "Meetings/Analysis/MeetingAnalysisPipeline.h"

#include "Core/KorvelError.h"
#include "Meetings/Analysis/MeetingFileTranscription.h"
#include "Meetings/Analysis/MeetingIntelligence.h"
#include "Meetings/Analysis/MeetingNameRepair.h"
#include "Meetings/Analysis/MeetingSpeakerDiarizer.h"
#include "Meetings/Analysis/MeetingSummaryUnavailableReason.h"
#include "Meetings/Model/MeetingAnalysisError.h"
#include "Meetings/Model/MeetingSpeakerNames.h"
#include "Meetings/Transcript/MeetingSpeakerAssignment.h"
#include "Meetings/Transcript/MeetingTranscriptEcho.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace korvel {

MeetingLocalAnalysisSteps::MeetingLocalAnalysisSteps(std::shared_ptr<SpeechFramework> speech,
                                                     std::shared_ptr<MeetingSpeakerDiarizer> diarizer,
                                                     std::shared_ptr<LanguageModelClient> languageModel)
    : m_speech(std::move(speech)), m_diarizer(std::move(diarizer)), m_languageModel(std::move(languageModel))
{
}

QList<MeetingTimedText> MeetingLocalAnalysisSteps::transcribe(const QString& path, const QString& localeIdentifier,
                                                              const QStringList& terms,
                                                              const CancellationToken& token)
{
    // The cut keeps the front of the list, so the title survives because analyze puts it before
    // the names; a shorter list passes unchanged.
    return transcribeMeetingTrack(*m_speech, path, localeIdentifier, terms.mid(0, kMaximumContextualTerms), token);
}

bool MeetingLocalAnalysisSteps::speakerModelInstalled() { return m_diarizer->isInstalled(); }

QList<MeetingSpeakerSpan> MeetingLocalAnalysisSteps::separateVoices(const QString& path,
                                                                    std::optional<int> maxSpeakers,
                                                                    const Fraction& progress,
                                                                    const CancellationToken& token)
{
    return m_diarizer->process(path, maxSpeakers, progress, token);
}

QList<MeetingTranscriptSegment> MeetingLocalAnalysisSteps::correctedNames(
    const QList<MeetingTranscriptSegment>& segments, const MeetingVocabulary& vocabulary, const QStringList& names,
    const QString& title, const QString& localeIdentifier, const CancellationToken& token)
{
    return MeetingNameRepair::correctedNames(*m_languageModel, segments, vocabulary, names, title, localeIdentifier,
                                             token);
}

std::optional<QString> MeetingLocalAnalysisSteps::summaryUnavailableReason(const QString& localeIdentifier)
{
    // The korvel:: qualifier is needed: inside this class the plain name finds this method, which
    // hides the free function that takes a state.
    return korvel::summaryUnavailableReason(meetingIntelligenceState(*m_languageModel, localeIdentifier));
}

MeetingNotesOutcome MeetingLocalAnalysisSteps::summarize(const MeetingNotesRequest& request, const Fraction& progress,
                                                         const CancellationToken& token)
{
    // The token goes in twice, once to build the pipeline on the language model and once for the
    // run itself.
    return MeetingNotesPipeline::Pipeline::onLocalModel(m_languageModel, token).summarize(request, progress, token);
}

namespace MeetingAnalysisPipeline {

namespace {

using Phase = MeetingAnalysisProgress::Phase;

QString tr(const char* text) { return QCoreApplication::translate("MeetingAnalyzer", text); }

QString trackWarning(MeetingAudioTrack track)
{
    return track == MeetingAudioTrack::microphone
        ? tr("The microphone track could not be transcribed. Notes use the audio that was available.")
        : tr("The meeting audio track could not be transcribed. Notes use the audio that was available.");
}

[[noreturn]] void fail(MeetingAnalysisError error) { throw Failure<MeetingAnalysisError>(error); }

// An exception_ptr does not reveal its type, so the error is rethrown and caught again here. The
// pointer must not be null; the caller passes the exception it is handling.
bool isAnalysisError(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Failure<MeetingAnalysisError>&) {
        return true;
    } catch (...) {
        return false;
    }
}

// Speakers with their fixed default names, ids in plain string order.
QList<MeetingSpeaker> defaultSpeakers(const QList<MeetingTranscriptSegment>& segments)
{
    // Segments without a speaker add nothing, and the set keeps a speaker with many segments to
    // one entry.
    QSet<QString> seen;
    QStringList ids;
    for (const MeetingTranscriptSegment& segment : segments) {
        if (segment.speakerID && !seen.contains(*segment.speakerID)) {
            seen.insert(*segment.speakerID);
            ids.append(*segment.speakerID);
        }
    }
    // With a shared prefix, an id ending in 10 sorts before one ending in 2, so "Speaker 10" comes
    // ahead of "Speaker 2".
    std::sort(ids.begin(), ids.end());
    QList<MeetingSpeaker> speakers;
    for (const QString& id : ids) {
        // remove() edits in place, hence the copy: the stored id keeps its prefix and just the
        // display name loses it. An id of the prefix followed by 3 becomes "Speaker 3".
        speakers.append({id, id == kMeetingYouSpeakerID ? QStringLiteral("You")
                                                        : u"Speaker "_qs + QString(id).remove(kMeetingSpeakerIDPrefix)});
    }
    return speakers;
}

} // namespace

QString notesFailedReason()
{
    return tr("The summary could not be created. Your transcript and recording are saved. You can try again.");
}

MeetingAnalysisResult analyze(MeetingAnalysisSteps& steps, const MeetingAnalysisInput& input,
                              const ProgressHandler& progress, const CancellationToken& token)
{
    // An empty handler is allowed; calling an empty std::function would throw.
    const auto report = [&](Phase phase, double fraction) {
        if (progress)
            progress({phase, fraction});
    };

    // 1-3. Terms and the empty start.
    const QStringList names = input.vocabulary.names(input.attendees);
    const QStringList terms = QStringList{input.title} + names;
    QList<MeetingTranscriptSegment> segments;
    QStringList warnings;
    int transcribed = 0;
    // Cancellation is checked first, so a cancelled run without tracks ends as Cancelled and not
    // as an audio error.
    if (input.tracks.isEmpty()) {
        token.throwIfCancelled();
        fail(MeetingAnalysisError::unreadableAudio);
    }

    // 4. Tracks, one after another.
    const qsizetype count = input.tracks.size();
    for (qsizetype index = 0; index < count; ++index) {
        const MeetingAnalysisTrackInput& track = input.tracks[index];
        token.throwIfCancelled();
        // NaN compares false with 0, so the sign test alone would let it through and the time
        // order below would break. The check runs when a track's turn comes: a bad offset on the
        // second track fails the run after the first was transcribed.
        if (!std::isfinite(track.offset) || track.offset < 0)
            fail(MeetingAnalysisError::invalidTiming);
        // The fraction counts tracks already behind, so two tracks report 0 and then 0.5; this
        // phase does not reach 1.
        report(Phase::transcribing, double(index) / double(count));

        QList<MeetingTimedText> texts;
        // Three outcomes besides success: Cancelled leaves at once, a MeetingAnalysisError such as
        // a missing speech model ends the run, and any other error costs this track alone and
        // becomes a warning.
        try {
            texts = steps.transcribe(track.path, input.localeIdentifier, terms, token);
        } catch (const Cancelled&) {
            throw;
        } catch (...) {
            if (isAnalysisError(std::current_exception()))
                throw;
            // A step interrupted by cancellation may surface as some other error; this check keeps
            // that from being recorded as a bad track.
            token.throwIfCancelled();
            warnings.append(trackWarning(track.track));
            continue;
        }
        // Counts tracks that were read, even those that gave no sentences. That is what later
        // separates unreadable audio from a recording without speech.
        ++transcribed;

        QList<MeetingSpeakerSpan> spans;
        // Separation runs just for the system track, and is skipped when there are no sentences to
        // label. In the other cases spans stays empty and assignSpeakers works without it.
        if (track.track == MeetingAudioTrack::system && !texts.isEmpty()) {
            if (!steps.speakerModelInstalled()) {
                warnings.append(tr("Download the speaker model and process this recording again to distinguish voices."));
            } else {
                report(Phase::detectingSpeakers, 0);
                // The attendee count is an upper bound: four attendees give 4, while an empty list
                // gives no bound instead of 0. Declined attendees count too, since they may still
                // have spoken.
                const std::optional<int> maxSpeakers =
                    input.attendees.isEmpty() ? std::nullopt : std::optional<int>(int(input.attendees.size()));
                // Unlike transcription, a MeetingAnalysisError is not let through here: the
                // sentences already exist, so a failure costs the labels and not the track.
                try {
                    spans = steps.separateVoices(
                        track.path, maxSpeakers, [&](double fraction) { report(Phase::detectingSpeakers, fraction); },
                        token);
                } catch (const Cancelled&) {
                    throw;
                } catch (...) {
                    token.throwIfCancelled();
                    spans.clear();
                    warnings.append(tr("Voices could not be separated. The meeting audio transcript is available "
                                       "without speaker labels."));
                }
            }
        }
        segments += MeetingSpeakerAssignment::assignSpeakers(texts, spans, track.track, track.offset);
    }

    // 5-6. Timeline order.
    token.throwIfCancelled();
    // Tracks were appended one after another, so their segments must be interleaved by time before
    // the echo and name steps read them. Two segments that both start at 12.0 are ordered by id,
    // which keeps the result independent of track order when ids differ.
    std::stable_sort(segments.begin(), segments.end(),
                     [](const MeetingTranscriptSegment& a, const MeetingTranscriptSegment& b) {
                         if (a.start != b.start)
                             return a.start < b.start;
                         return a.id < b.id;
                     });
    // Reached with zero when each track failed with a warning. Those warnings are dropped, as the
    // exception carries just the error.
    if (transcribed == 0)
        fail(MeetingAnalysisError::unreadableAudio);

    // 7-8. Echo.
    const QSet<QString> echo = MeetingTranscriptText::echoSegmentIDs(segments);
    // The ids are collected from the full list before anything is removed. The list can end up
    // empty through this removal or because no track held speech; both count as noSpeech.
    segments.removeIf([&](const MeetingTranscriptSegment& segment) { return echo.contains(segment.id); });
    if (segments.isEmpty())
        fail(MeetingAnalysisError::noSpeech);

    // 9. Names.
    segments = steps.correctedNames(segments, input.vocabulary, names, input.title, input.localeIdentifier, token);

    // 10. Speakers.
    QStringList offered;
    // Declining only keeps an attendee from being offered as a speaker's name. The full attendee
    // list still feeds the name repair and the notes.
    for (const QString& attendee : input.attendees) {
        if (!input.declinedAttendees.contains(attendee))
            offered.append(attendee);
    }
    // Speakers and talk time come from the segments left after echo removal, so a voice found
    // solely in echo gets no entry.
    const QList<MeetingSpeaker> speakers = MeetingSpeakerNames::completingNames(
        defaultSpeakers(segments), offered, input.selfNames, MeetingSpeakerNames::talkTime(segments));

    // 11. Warnings about the result.
    const bool unassigned = std::any_of(segments.begin(), segments.end(), [](const MeetingTranscriptSegment& s) {
        return s.track == MeetingAudioTrack::system && !s.speakerID;
    });
    // An earlier warning, such as a missing speaker model, suppresses this one. The test must stay
    // ahead of the echo warning below, which would otherwise fill the list and hide unassigned
    // speech.
    if (warnings.isEmpty() && unassigned)
        warnings.append(tr("Some overlapping or brief speech could not be assigned to a speaker."));
    if (!echo.isEmpty())
        warnings.append(
            tr("Meeting audio picked up by the microphone was left out of the transcript. Headphones avoid this."));

    // 12-13. Notes.
    MeetingAnalysisResult result =
        summarizeSavedTranscript(steps, input.title, segments, input.localeIdentifier, speakers, input.attendees,
                                 input.bookmarks, input.noteTemplate, std::nullopt, progress, token);
    // The notes step was given no vocabulary because names were repaired above; a second repair
    // would repeat that work. Its warnings follow those of the analysis, keeping the order in
    // which they arose.
    result.warnings = warnings + result.warnings;
    return result;
}

MeetingAnalysisResult summarizeSavedTranscript(MeetingAnalysisSteps& steps, const QString& title,
                                               const QList<MeetingTranscriptSegment>& transcript,
                                               const QString& localeIdentifier, const QList<MeetingSpeaker>& speakers,
                                               const QStringList& attendees, const QList<double>& bookmarks,
                                               MeetingNoteTemplate noteTemplate,
                                               const std::optional<MeetingVocabulary>& vocabulary,
                                               const ProgressHandler& progress, const CancellationToken& token)
{
    const auto report = [&](double fraction) {
        if (progress)
            progress({Phase::summarizing, fraction});
    };
    token.throwIfCancelled();
    if (transcript.isEmpty())
        fail(MeetingAnalysisError::noSpeech);

    MeetingAnalysisResult result;
    result.speakers = speakers;
    result.transcript = transcript;
    // Without a vocabulary the transcript is used as given. The speakers are not derived again in
    // either case, so their ids must already match the segments.
    if (vocabulary) {
        report(0);
        result.transcript = steps.correctedNames(transcript, *vocabulary, vocabulary->names(attendees), title,
                                                 localeIdentifier, token);
        token.throwIfCancelled();
    }
    // Missing notes are not an error: the caller still gets the speakers and the transcript, with
    // any repaired names, plus the reason.
    if (auto reason = steps.summaryUnavailableReason(localeIdentifier)) {
        result.summaryUnavailableReason = *reason;
        return result;
    }
    report(0);

    // The notes are written from result.transcript, not from the parameter, so they use the
    // repaired names.
    const MeetingNotesRequest request{title,    result.transcript, localeIdentifier, speakers,
                                      attendees, bookmarks,        noteTemplate};
    // The summary and warnings are stored after the run has returned, so a failed run leaves both
    // unset. Errors other than cancellation end as a reason beside the intact transcript.
    try {
        MeetingNotesOutcome outcome = steps.summarize(request, report, token);
        result.summary = std::move(outcome.summary);
        result.warnings = std::move(outcome.warnings);
    } catch (const Cancelled&) {
        throw;
    } catch (...) {
        token.throwIfCancelled();
        result.summaryUnavailableReason = notesFailedReason();
    }
    return result;
}

} // namespace MeetingAnalysisPipeline

} // namespace korvel

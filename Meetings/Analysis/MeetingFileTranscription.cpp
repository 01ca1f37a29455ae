/*
 * Turns one recorded audio file into sentences with a time for each usable word.
 * transcribeMeetingTrack picks a recogniser, checks its model, opens the file and hands
 * recogniseFeed two callbacks. One pushes audio into the module through feedFile, the other turns
 * final results into sentences through timedTextFromResult. The same token goes to both feedFile
 * and recogniseFeed.
 */
#include "Meetings/Analysis/MeetingFileTranscription.h"

#include "Core/KorvelError.h"
#include "Meetings/Model/MeetingAnalysisError.h"
#include "Platform/AudioFile/AudioFile.h"
#include "Platform/Speech/MeetingSpeechEngine.h"
#include "Platform/Speech/SpeechFeed.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace korvel {

namespace {

// Counted in frames, not samples: the interleaved buffer holds this many times the channel count,
// the mono one exactly this many.
constexpr int kTranscriptionReadFrames = 8192;

// An empty range, where start equals end, fails too, and so do NaN and infinite times.
bool isUsableRange(double start, double end) { return std::isfinite(start) && std::isfinite(end) && start >= 0 && start < end; }

// Reads the track, mixed to mono, into `module` a block at a time; looks at `token` between
// blocks. Gives whether any sample was read.
bool feedFile(AudioFileReader& reader, SpeechModule& module, const CancellationToken& token)
{
    const AudioFileSettings settings = reader.settings();
    // A reported count of 0 would leave the read buffer empty and divide by zero in the mix, so it
    // is taken as one channel.
    const int channels = std::max(1, settings.channels);
    SpeechAudioFeed feed(module, settings.sampleRate, kTranscriptionReadFrames);
    std::vector<float> frames(size_t(kTranscriptionReadFrames) * size_t(channels));
    std::vector<float> mono(kTranscriptionReadFrames);
    bool anyRead = false;
    for (;;) {
        token.throwIfCancelled();
        const std::int64_t count = reader.read(frames.data(), kTranscriptionReadFrames);
        if (count < 0)
            throw Failure<MeetingAnalysisError>(MeetingAnalysisError::unreadableAudio);
        if (count == 0)
            return anyRead;
        anyRead = true;
        for (std::int64_t i = 0; i < count; ++i) {
            float sum = 0;
            // Samples are interleaved: with two channels, frame 3 sits at 6 and 7. Averaging keeps
            // the mix within the range of its inputs; 0.5 and 0.1 give 0.3.
            for (int c = 0; c < channels; ++c)
                sum += frames[size_t(i) * size_t(channels) + size_t(c)];
            mono[size_t(i)] = sum / float(channels);
        }
        feed.analyze(mono.data(), int(count));
    }
}

} // namespace

std::optional<MeetingTimedText> timedTextFromResult(const SpeechResult& result)
{
    MeetingTimedText text;
    text.text = result.text.plainText().trimmed();
    text.start = result.range.start;
    text.end = result.range.end();
    if (text.text.isEmpty() || !isUsableRange(text.start, text.end))
        return std::nullopt;
    for (const SpeechRun& run : result.text.runs) {
        // Skipping a run drops its timed word but leaves the sentence text alone, so the words may
        // cover less than the text.
        if (!run.range || !isUsableRange(run.range->start, run.range->end()))
            continue;
        text.words.append(MeetingTimedWord{run.text, run.range->start, run.range->end()});
    }
    return text;
}

QList<MeetingTimedText> transcribeMeetingTrack(SpeechFramework& speech, const QString& path,
                                               const QString& localeIdentifier, const QStringList& terms,
                                               const CancellationToken& token)
{
    const auto resolution = MeetingSpeechEngine::resolve(speech, localeIdentifier);
    if (!resolution)
        throw Failure<MeetingAnalysisError>(MeetingAnalysisError::speechUnavailable);
    const std::unique_ptr<SpeechModule> module =
        MeetingSpeechEngine::module(speech, resolution->engine, resolution->locale, SpeechPurpose::file);
    if (speech.assetStatus(*module) != SpeechAssetStatus::installed)
        throw Failure<MeetingAnalysisError>(MeetingAnalysisError::speechModelMissing);

    int status = 0;
    const std::unique_ptr<AudioFileReader> reader = AudioFileReader::open(path, status);
    if (!reader)
        throw KorvelError(audioFileErrorDescription(status));
    // The first terms win: of 130, the last 30 are dropped, so callers should put the most useful
    // ones first.
    if (!terms.isEmpty())
        module->setContextualStrings(terms.mid(0, kMaximumContextualTerms));

    QList<MeetingTimedText> texts;
    // Both callbacks hold references to locals of this function, so they are valid only until it
    // returns.
    recogniseFeed(
        *module, [&] { return feedFile(*reader, *module, token); },
        [&](const SpeechResult& result) {
            if (!result.isFinal)
                return;
            if (auto text = timedTextFromResult(result))
                texts.append(std::move(*text));
        },
        token);
    return texts;
}

} // namespace korvel

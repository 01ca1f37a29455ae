#include "Meetings/Analysis/MeetingFileTranscription.h"

#include "Core/KorvelError.h"
#include "Meetings/Model/MeetingAnalysisError.h"
#include "Platform/AudioConverter/AudioResampler.h"
#include "Platform/AudioFile/AudioFile.h"
#include "Platform/Speech/MeetingSpeechEngine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <vector>

namespace korvel {

namespace {

constexpr int kTranscriptionReadFrames = 8192;

bool isUsableRange(double start, double end) { return std::isfinite(start) && std::isfinite(end) && start >= 0 && start < end; }

// Reads the track, mixed to mono and resampled to the recogniser's rate, into `module`
// in 16-bit chunks; looks at `token` between chunks. Gives whether any sample was read.
bool feedFile(AudioFileReader& reader, SpeechModule& module, const CancellationToken& token)
{
    const AudioFileSettings settings = reader.settings();
    const int channels = std::max(1, settings.channels);
    std::optional<AudioResampler> resampler;
    if (std::lround(settings.sampleRate) != SpeechModule::kSampleRate)
        resampler.emplace(settings.sampleRate, SpeechModule::kSampleRate);
    std::vector<float> frames(size_t(kTranscriptionReadFrames) * size_t(channels));
    std::vector<float> mono(kTranscriptionReadFrames);
    const int capacity = resampler ? int(std::ceil(kTranscriptionReadFrames * SpeechModule::kSampleRate / settings.sampleRate)) + 256
                                   : kTranscriptionReadFrames;
    std::vector<float> converted(static_cast<size_t>(capacity));
    std::vector<std::int16_t> samples(static_cast<size_t>(capacity));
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
            for (int c = 0; c < channels; ++c)
                sum += frames[size_t(i) * size_t(channels) + size_t(c)];
            mono[size_t(i)] = sum / float(channels);
        }
        const float* source = mono.data();
        int available = int(count);
        if (resampler) {
            available = resampler->convert(mono.data(), int(count), converted.data(), capacity);
            if (available < 0)
                throw KorvelError(audioStepFailure(QStringLiteral("Resample"), available));
            source = converted.data();
        }
        std::transform(source, source + available, samples.begin(), speechSample);
        module.analyze(std::span<const std::int16_t>(samples.data(), size_t(available)));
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
    if (!terms.isEmpty())
        module->setContextualStrings(terms.mid(0, kMaximumContextualTerms));

    // The results are read while the audio goes in, so the recogniser never waits for
    // the reader; the reader looks at the token before each result.
    SpeechResultStream stream = MeetingSpeechEngine::results(*module);
    std::future<QList<MeetingTimedText>> reading = std::async(std::launch::async, [&stream, token] {
        QList<MeetingTimedText> texts;
        while (auto result = stream.next()) {
            token.throwIfCancelled();
            if (!result->isFinal)
                continue;
            if (auto text = timedTextFromResult(*result))
                texts.append(std::move(*text));
        }
        return texts;
    });
    std::future<void> analysis = std::async(std::launch::async, [&] {
        try {
            if (feedFile(*reader, *module, token))
                module->finalizeAndFinish();
            else
                module->cancelAndFinishNow(); // nothing was read
        } catch (...) {
            module->cancelAndFinishNow();
            throw;
        }
    });

    // Wait for the results, ending the recogniser at once when the caller cancels.
    bool cancelled = false;
    while (reading.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
        if (!cancelled && token.isCancelled()) {
            cancelled = true;
            module->cancelAndFinishNow();
        }
    }
    std::exception_ptr analysisError;
    try {
        analysis.get();
    } catch (...) {
        analysisError = std::current_exception();
    }
    QList<MeetingTimedText> texts;
    std::exception_ptr readingError;
    try {
        texts = reading.get();
    } catch (...) {
        readingError = std::current_exception();
    }
    // The results read so far count only when they had ended before the cancellation.
    if (cancelled)
        throw Cancelled();
    if (analysisError)
        std::rethrow_exception(analysisError);
    if (readingError)
        std::rethrow_exception(readingError);
    return texts;
}

} // namespace korvel

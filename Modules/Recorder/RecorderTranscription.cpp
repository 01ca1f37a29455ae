#include "Modules/Recorder/RecorderTranscription.h"

#include "Core/KorvelError.h"
#include "Modules/Recorder/RecorderError.h"
#include "Platform/AacAudio/AacFileReader.h"
#include "Platform/AudioConverter/AudioResampler.h"

#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>

namespace korvel {

namespace {

constexpr std::size_t kReadSamples = 16384;

bool isSoundRange(double start, double end) { return std::isfinite(start) && std::isfinite(end) && start >= 0 && end > start; }

// Feeds the whole file to `module` at its rate; gives whether any sample was read.
bool feedRecording(AacFileReader& reader, SpeechModule& module, const CancellationToken& token)
{
    const int rate = reader.sampleRate();
    std::optional<AudioResampler> resampler;
    if (rate != SpeechModule::kSampleRate)
        resampler.emplace(rate, SpeechModule::kSampleRate);
    std::vector<float> decoded(kReadSamples);
    const int capacity = int(std::ceil(double(kReadSamples) * SpeechModule::kSampleRate / std::max(rate, 1))) + 256;
    std::vector<float> converted(std::size_t(std::max(capacity, int(kReadSamples))));
    std::vector<std::int16_t> samples(converted.size());
    bool anyRead = false;
    for (;;) {
        token.throwIfCancelled();
        const std::size_t count = reader.read(decoded.data(), decoded.size());
        if (count == 0)
            return anyRead;
        anyRead = true;
        const float* source = decoded.data();
        int available = int(count);
        if (resampler) {
            available = resampler->convert(decoded.data(), int(count), converted.data(), int(converted.size()));
            if (available < 0)
                throw KorvelError(audioStepFailure(QStringLiteral("Resample"), available));
            source = converted.data();
        }
        std::transform(source, source + available, samples.begin(), speechSample);
        module.analyze(std::span<const std::int16_t>(samples.data(), std::size_t(available)));
    }
}

} // namespace

std::optional<MeetingSpeechEngine::Resolution> resolveRecorderSpeech(const SpeechFramework& speech,
                                                                     const QString& language,
                                                                     const QString& currentLocale)
{
    return MeetingSpeechEngine::resolve(speech, language == QLatin1String("auto") ? currentLocale : language);
}

void RecorderTranscriptCollector::add(const SpeechResult& result)
{
    if (!result.isFinal)
        return;
    const QString text = result.text.plainText().trimmed();
    if (text.isEmpty())
        return;
    std::vector<RecorderTranscriptWord> words;
    for (const SpeechRun& run : result.text.runs)
        if (run.range && isSoundRange(run.range->start, run.range->end()))
            words.push_back({run.text, run.range->start, run.range->end()});
    m_segments.push_back({text, result.range.start, result.range.end(),
                          words.empty() ? std::nullopt : std::optional(std::move(words))});
}

RecorderTranscriptDocument RecorderTranscriptCollector::document() const
{
    QStringList texts;
    std::vector<RecorderTranscriptSegment> timed;
    for (const RecorderTranscriptSegment& segment : m_segments) {
        texts.append(segment.text);
        if (segment.hasValidTiming())
            timed.push_back(segment);
    }
    return {texts.join(QLatin1Char(' ')), std::move(timed)};
}

RecorderTranscriptDocument transcribeRecorderAudio(SpeechFramework& speech, const QString& audioPath,
                                                   const QString& language, const QString& currentLocale,
                                                   const CancellationToken& token)
{
    const auto resolution = resolveRecorderSpeech(speech, language, currentLocale);
    if (!resolution)
        throw Failure<RecorderError>(RecorderError::speechLocaleUnavailable,
                                     speechLocaleUnavailableMessage(MeetingSpeechEngine::supportedLocales(speech)));
    const std::unique_ptr<SpeechModule> module =
        MeetingSpeechEngine::module(speech, resolution->engine, resolution->locale, SpeechPurpose::file);
    if (speech.assetStatus(*module) != SpeechAssetStatus::installed)
        throw Failure<RecorderError>(RecorderError::speechModelUnavailable);
    AacFileReader reader(audioPath);

    // The collector reads while the audio goes in, so the recogniser never waits for it.
    SpeechResultStream stream = MeetingSpeechEngine::results(*module);
    std::future<RecorderTranscriptDocument> collecting = std::async(std::launch::async, [&stream] {
        RecorderTranscriptCollector collector;
        while (auto result = stream.next())
            collector.add(*result);
        return collector.document();
    });
    std::future<void> analysis = std::async(std::launch::async, [&] {
        try {
            if (feedRecording(reader, *module, token))
                module->finalizeAndFinish();
            else
                module->cancelAndFinishNow();
        } catch (...) {
            module->cancelAndFinishNow();
            throw;
        }
    });

    // A cancellation while the recogniser finishes ends it at once.
    bool cancelled = false;
    while (analysis.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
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
    if (analysisError || cancelled || token.isCancelled())
        stream.stop();
    RecorderTranscriptDocument document;
    std::exception_ptr collectingError;
    try {
        document = collecting.get();
    } catch (...) {
        collectingError = std::current_exception();
    }
    if (cancelled || token.isCancelled())
        throw Cancelled();
    if (analysisError)
        std::rethrow_exception(analysisError);
    if (collectingError)
        std::rethrow_exception(collectingError);
    if (document.text.isEmpty())
        throw Failure<RecorderError>(RecorderError::emptyTranscript);
    return document;
}

} // namespace korvel

/*
 * Turns one recording into a transcript document in a single pass. transcribeRecorderAudio()
 * settles the recogniser and its installed model, then lets recogniseFeed() pull audio through
 * feedRecording() while results go to a RecorderTranscriptCollector. The collector keeps one
 * segment per accepted result, and document() splits these into the full text and the timed
 * segments. Failures leave as exceptions, so a returned document has non-empty text.
 */
#include "Modules/Recorder/RecorderTranscription.h"

#include "Core/KorvelError.h"
#include "Modules/Recorder/RecorderError.h"
#include "Platform/AacAudio/VoiceAudio.h"
#include "Platform/Speech/SpeechFeed.h"

#include <QStringList>

#include <cmath>

namespace korvel {

namespace {

// Serves as both the read buffer's size and the feed's chunk size. It also sets how often
// cancellation is noticed: at 48,000 samples a second, one chunk is about 0.34 s of audio.
constexpr std::size_t kReadSamples = 16384;

// Rejects NaN, infinities, negative starts and empty ranges: 1.5 to 2.0 passes, 2.0 to 2.0 does
// not.
bool isSoundRange(double start, double end) { return std::isfinite(start) && std::isfinite(end) && start >= 0 && end > start; }

// Feeds the whole file to `module` at its rate; gives whether any sample was read.
bool feedRecording(AudioSamples& reader, SpeechModule& module, const CancellationToken& token)
{
    SpeechAudioFeed feed(module, reader.sampleRate(), int(kReadSamples));
    std::vector<float> decoded(kReadSamples);
    bool anyRead = false;
    for (;;) {
        token.throwIfCancelled();
        const std::size_t count = reader.read(decoded.data(), decoded.size());
        // A read of nothing ends the file; when it is the very first read, the result is false.
        if (count == 0)
            return anyRead;
        anyRead = true;
        feed.analyze(decoded.data(), int(count));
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
    // A run without a sound range loses only its word entry; its text is still part of the
    // segment's text.
    for (const SpeechRun& run : result.text.runs)
        if (run.range && isSoundRange(run.range->start, run.range->end()))
            words.push_back({run.text, run.range->start, run.range->end()});
    // With no timed run the words are nullopt, not an empty list.
    m_segments.push_back({text, result.range.start, result.range.end(),
                          words.empty() ? std::nullopt : std::optional(std::move(words))});
}

RecorderTranscriptDocument RecorderTranscriptCollector::document() const
{
    QStringList texts;
    std::vector<RecorderTranscriptSegment> timed;
    for (const RecorderTranscriptSegment& segment : m_segments) {
        texts.append(segment.text);
        // "Hello" with valid timing and "there" without give the text "Hello there" but one timed
        // segment.
        if (segment.hasValidTiming())
            timed.push_back(segment);
    }
    return {texts.join(QLatin1Char(' ')), std::move(timed)};
}

RecorderTranscriptDocument transcribeRecorderAudio(SpeechFramework& speech, VoiceAudio& audio,
                                                   const QString& audioPath, const QString& language,
                                                   const QString& currentLocale, const CancellationToken& token)
{
    const auto resolution = resolveRecorderSpeech(speech, language, currentLocale);
    if (!resolution)
        throw Failure<RecorderError>(RecorderError::speechLocaleUnavailable,
                                     speechLocaleUnavailableMessage(MeetingSpeechEngine::supportedLocales(speech)));
    const std::unique_ptr<SpeechModule> module =
        MeetingSpeechEngine::module(speech, resolution->engine, resolution->locale, SpeechPurpose::file);
    if (speech.assetStatus(*module) != SpeechAssetStatus::installed)
        throw Failure<RecorderError>(RecorderError::speechModelUnavailable);
    const std::unique_ptr<AudioSamples> samples = audio.openSamples(audioPath);

    RecorderTranscriptCollector collector;
    // The collector is read straight after this call, so every result must have been added by the
    // time it returns.
    recogniseFeed(
        *module, [&] { return feedRecording(*samples, *module, token); },
        [&](const SpeechResult& result) { collector.add(result); }, token);
    RecorderTranscriptDocument document = collector.document();
    // Only the text decides: a transcript whose segments all lack timing is still returned.
    if (document.text.isEmpty())
        throw Failure<RecorderError>(RecorderError::emptyTranscript);
    return document;
}

} // namespace korvel

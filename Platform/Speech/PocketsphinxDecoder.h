#pragma once
// One pocketsphinx decoder with the model loaded, used by one thread at a time.

#include "Platform/Speech/PocketsphinxModel.h"
#include "Platform/Speech/SpeechResult.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace korvel {

class PocketsphinxDecoder {
public:
    // `utterances`: each call decodes one stretch that begins and ends in silence, with
    // the whole stretch's cepstral mean, so a stretch gives the same words on any decoder.
    // `stream`: audio arrives as recorded; the decoder finds the pauses itself.
    enum class Mode { utterances, stream };

    // Loads the model; throws KorvelError when it cannot.
    PocketsphinxDecoder(const PocketsphinxModel& model, Mode mode);
    ~PocketsphinxDecoder();
    PocketsphinxDecoder(const PocketsphinxDecoder&) = delete;
    PocketsphinxDecoder& operator=(const PocketsphinxDecoder&) = delete;

    // Utterances mode: the final result of `samples`, whose first sample is at
    // `startSeconds`; absent when no word was heard. Throws KorvelError on failure.
    std::optional<SpeechResult> decodeUtterance(std::span<const std::int16_t> samples, double startSeconds);

    // Stream mode. Times count from the first sample after `startStream`.
    void startStream();
    // Takes samples; gives the final result when they end an utterance. Throws on failure.
    std::optional<SpeechResult> processStream(std::span<const std::int16_t> samples);
    // The running hypothesis of the utterance in progress, absent when it has no word.
    std::optional<SpeechResult> partialResult();
    // Ends the stream; gives the final result of the utterance in progress.
    std::optional<SpeechResult> endStream();

private:
    struct Handle;
    std::unique_ptr<Handle> m_handle;
};

// A recogniser's word as a run's text: "(2)" variants stripped; empty for silence, noise
// and filler tokens ("<s>", "<sil>", "[NOISE]", "++UM++").
QString pocketsphinxWordText(const char* word);

} // namespace korvel

#pragma once
// One pocketsphinx decoder with the model loaded, used by one thread at a time. It hears
// silence as silence: callers cut the audio at pauses themselves.

#include "Platform/Speech/PocketsphinxModel.h"
#include "Platform/Speech/SpeechResult.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace korvel {

class PocketsphinxDecoder {
public:
    // How much search a result gets. A file's transcript rescores the tree search's words
    // with the flat and best-path passes; a live line takes a narrower tree search alone,
    // which costs well under half the processor time and ends each utterance sooner.
    enum class Search { thorough, treeOnly };

    // Loads the model; throws KorvelError when it cannot.
    explicit PocketsphinxDecoder(const PocketsphinxModel& model, Search search = Search::thorough);
    ~PocketsphinxDecoder();
    PocketsphinxDecoder(const PocketsphinxDecoder&) = delete;
    PocketsphinxDecoder& operator=(const PocketsphinxDecoder&) = delete;

    // The final result of a whole stretch that begins and ends in silence, whose first
    // sample is at `startSeconds`; absent when no word was heard. The stretch's own
    // cepstral mean is used, so a stretch gives the same words on any decoder. Throws
    // KorvelError on failure.
    std::optional<SpeechResult> decodeUtterance(std::span<const std::int16_t> samples, double startSeconds);

    // An utterance decoded as its audio arrives, its first sample at `startSeconds`.
    void startUtterance(double startSeconds);
    void processUtterance(std::span<const std::int16_t> samples);
    // The running hypothesis, absent when it has no word yet.
    std::optional<SpeechResult> partialResult();
    // Ends the utterance; its final result, absent when no word was heard.
    std::optional<SpeechResult> endUtterance();

private:
    struct Handle;
    std::unique_ptr<Handle> m_handle;
};

// A recogniser's word as a run's text: "(2)" variants stripped; empty for silence, noise
// and filler tokens ("<s>", "<sil>", "[NOISE]", "++UM++").
QString pocketsphinxWordText(const char* word);

} // namespace korvel

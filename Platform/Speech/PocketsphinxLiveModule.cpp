#include "Platform/Speech/PocketsphinxLiveModule.h"

#include "Platform/Speech/PocketsphinxDecoder.h"

namespace korvel {

PocketsphinxLiveModule::PocketsphinxLiveModule(SpeechModuleConfiguration configuration, PocketsphinxModel model)
    : m_configuration(std::move(configuration)), m_model(std::move(model))
{
}

PocketsphinxLiveModule::~PocketsphinxLiveModule() { cancelAndFinishNow(); }

// Unused, as for files: pocketsphinx cannot learn new words from their spelling.
void PocketsphinxLiveModule::setContextualStrings(const QStringList&) {}

void PocketsphinxLiveModule::analyze(std::span<const std::int16_t> samples)
{
    std::lock_guard lock(m_mutex);
    if (m_ended || m_channel->isReaderStopped())
        return;
    try {
        if (!m_decoder) {
            m_decoder = std::make_unique<PocketsphinxDecoder>(m_model, PocketsphinxDecoder::Mode::stream);
            m_decoder->startStream();
        }
        // Feed in 10 ms frames' worth at most a tenth of a second at a time, so a pause
        // inside a long buffer still ends its utterance.
        constexpr size_t kStep = kSampleRate / 10;
        for (size_t at = 0; at < samples.size(); at += kStep) {
            deliver(m_decoder->processStream(samples.subspan(at, std::min(kStep, samples.size() - at))));
            if (m_configuration.volatileResults) {
                auto partial = m_decoder->partialResult();
                if (partial && partial->text.plainText() != m_lastVolatileText) {
                    m_lastVolatileText = partial->text.plainText();
                    m_channel->push(std::move(*partial));
                }
            }
        }
    } catch (...) {
        m_ended = true;
        m_channel->finish(std::current_exception());
        throw;
    }
}

void PocketsphinxLiveModule::deliver(std::optional<SpeechResult> result)
{
    if (!result)
        return;
    m_lastVolatileText.clear();
    m_channel->push(std::move(*result));
}

void PocketsphinxLiveModule::finalizeAndFinish()
{
    std::lock_guard lock(m_mutex);
    if (m_ended)
        return;
    m_ended = true;
    try {
        if (m_decoder)
            deliver(m_decoder->endStream());
        m_channel->finish();
    } catch (...) {
        m_channel->finish(std::current_exception());
    }
}

void PocketsphinxLiveModule::cancelAndFinishNow()
{
    // The channel ends at once; a decoding step in progress finishes on its own thread.
    m_channel->finish();
    std::lock_guard lock(m_mutex);
    m_ended = true;
}

} // namespace korvel

#include "Platform/Speech/PocketsphinxLiveModule.h"

#include "Platform/Speech/PocketsphinxDecoder.h"

namespace korvel {

namespace {

// Silence before speech is dropped once an utterance holds this much of it.
constexpr std::int64_t kLongestSilentUtterance = SpeechModule::kSampleRate;

} // namespace

PocketsphinxLiveModule::PocketsphinxLiveModule(SpeechModuleConfiguration configuration, PocketsphinxModel model)
    : m_configuration(std::move(configuration)),
      m_model(std::move(model)),
      m_pauses([this](SpeechStretch&&) { ++m_stretchesEnded; })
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
            m_decoder = std::make_unique<PocketsphinxDecoder>(m_model);
            m_decoder->startUtterance(0);
        }
        // A tenth of a second at a time, so a pause inside a long buffer still ends its
        // utterance where it is.
        constexpr size_t kStep = kSampleRate / 10;
        for (size_t at = 0; at < samples.size(); at += kStep)
            step(samples.subspan(at, std::min(kStep, samples.size() - at)));
    } catch (...) {
        m_ended = true;
        m_channel->finish(std::current_exception());
        throw;
    }
}

void PocketsphinxLiveModule::step(std::span<const std::int16_t> samples)
{
    const int endedBefore = m_stretchesEnded;
    m_pauses.push(samples);
    m_decoder->processUtterance(samples);
    if (m_stretchesEnded != endedBefore) {
        deliver(m_decoder->endUtterance());
        restartUtterance();
        return;
    }
    if (!m_pauses.inStretch()) {
        if (position() - m_utteranceStart > kLongestSilentUtterance)
            restartUtterance();
        return;
    }
    if (!m_configuration.volatileResults)
        return;
    auto partial = m_decoder->partialResult();
    if (partial && partial->text.plainText() != m_lastVolatileText) {
        m_lastVolatileText = partial->text.plainText();
        m_channel->push(std::move(*partial));
    }
}

void PocketsphinxLiveModule::restartUtterance()
{
    m_utteranceStart = position();
    m_decoder->startUtterance(double(m_utteranceStart) / kSampleRate);
}

void PocketsphinxLiveModule::deliver(std::optional<SpeechResult> result)
{
    m_lastVolatileText.clear();
    if (result)
        m_channel->push(std::move(*result));
}

void PocketsphinxLiveModule::finalizeUtterance()
{
    std::lock_guard lock(m_mutex);
    if (m_ended || !m_decoder)
        return;
    try {
        if (m_pauses.inStretch())
            deliver(m_decoder->endUtterance());
        // The splitter starts again from 0; the samples it had seen stay counted.
        const std::int64_t seen = position();
        m_pauses.finish();
        m_positionBase = seen;
        restartUtterance();
    } catch (...) {
        m_ended = true;
        m_channel->finish(std::current_exception());
    }
}

void PocketsphinxLiveModule::finalizeAndFinish()
{
    std::lock_guard lock(m_mutex);
    if (m_ended)
        return;
    m_ended = true;
    try {
        if (m_decoder && m_pauses.inStretch())
            deliver(m_decoder->endUtterance());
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

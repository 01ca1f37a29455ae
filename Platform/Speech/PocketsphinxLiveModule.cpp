#include "Platform/Speech/PocketsphinxLiveModule.h"

#include "Platform/Speech/PocketsphinxDecoder.h"

namespace korvel {

namespace {

// The silence an utterance starts with, as the splitter keeps before a stretch.
constexpr size_t kLeadInSamples = size_t(SilenceSplitter::kMarginFrames) * SilenceSplitter::kFrameSamples;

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
        if (!m_decoder)
            m_decoder = std::make_unique<PocketsphinxDecoder>(m_model, PocketsphinxDecoder::Search::treeOnly);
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
    if (!m_inUtterance) {
        if (!m_pauses.inStretch()) {
            keepLeadIn(samples);
            return;
        }
        // Speech began in this step: the utterance starts with the silence before it.
        startUtterance(position() - std::int64_t(m_leadIn.size() + samples.size()));
        m_decoder->processUtterance(m_leadIn);
        m_leadIn.clear();
    }
    m_decoder->processUtterance(samples);
    if (m_stretchesEnded != endedBefore) {
        deliver(m_decoder->endUtterance());
        m_inUtterance = false;
        // A stretch cut inside long speech goes straight on.
        if (m_pauses.inStretch())
            startUtterance(position());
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

void PocketsphinxLiveModule::startUtterance(std::int64_t startSample)
{
    m_decoder->startUtterance(double(startSample) / kSampleRate);
    m_inUtterance = true;
}

void PocketsphinxLiveModule::keepLeadIn(std::span<const std::int16_t> samples)
{
    m_leadIn.insert(m_leadIn.end(), samples.begin(), samples.end());
    if (m_leadIn.size() > kLeadInSamples)
        m_leadIn.erase(m_leadIn.begin(), m_leadIn.end() - std::ptrdiff_t(kLeadInSamples));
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
        if (m_inUtterance)
            deliver(m_decoder->endUtterance());
        m_inUtterance = false;
        m_leadIn.clear();
        // The splitter starts again from 0; the samples it had seen stay counted.
        const std::int64_t seen = position();
        m_pauses.finish();
        m_positionBase = seen;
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
        if (m_decoder && m_inUtterance)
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

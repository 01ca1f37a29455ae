#include "Platform/Speech/PocketsphinxDecoder.h"

#include "Core/KorvelError.h"

#include <pocketsphinx.h>
#include <sphinxbase/err.h>

#include <QFile>

#include <cstring>
#include <mutex>

namespace korvel {

namespace {

constexpr double kFramesPerSecond = 100;

// The library's log is global; it is switched off once, before any decoder loads, so
// decoders can then load on several threads at once.
void silenceLibraryLog()
{
    static std::once_flag once;
    std::call_once(once, [] { err_set_logfp(nullptr); });
}

// The words of the current hypothesis as runs with times from `offsetSeconds`; the
// result's range runs from the first to the last segment, silences included.
// Frame numbers may count on from earlier utterances; the first segment starts the
// utterance, at `offsetSeconds`.
std::optional<SpeechResult> resultFromSegments(ps_decoder_t* decoder, double offsetSeconds, bool isFinal)
{
    SpeechResult result;
    result.isFinal = isFinal;
    bool anySegment = false;
    int origin = 0;
    int first = 0;
    int last = 0;
    for (ps_seg_t* segment = ps_seg_iter(decoder); segment; segment = ps_seg_next(segment)) {
        int startFrame = 0;
        int endFrame = 0;
        ps_seg_frames(segment, &startFrame, &endFrame);
        if (!anySegment)
            origin = startFrame;
        startFrame -= origin;
        endFrame -= origin;
        if (!anySegment || startFrame < first)
            first = startFrame;
        if (!anySegment || endFrame > last)
            last = endFrame;
        anySegment = true;
        const QString word = pocketsphinxWordText(ps_seg_word(segment));
        if (word.isEmpty())
            continue;
        SpeechRun run;
        run.text = result.text.runs.empty() ? word : u' ' + word;
        if (endFrame >= startFrame)
            run.range = SpeechTimeRange{offsetSeconds + startFrame / kFramesPerSecond,
                                        (endFrame + 1 - startFrame) / kFramesPerSecond};
        result.text.runs.push_back(std::move(run));
    }
    if (result.text.runs.empty())
        return std::nullopt;
    result.range = SpeechTimeRange{offsetSeconds + first / kFramesPerSecond, (last + 1 - first) / kFramesPerSecond};
    return result;
}

[[noreturn]] void fail(const char* step)
{
    throw KorvelError(QStringLiteral("Speech recognition failed (%1).").arg(QLatin1String(step)));
}

} // namespace

QString pocketsphinxWordText(const char* word)
{
    if (!word || !*word || word[0] == '<' || word[0] == '[' || word[0] == '+')
        return {};
    QString text = QString::fromUtf8(word);
    // Alternative pronunciations are written "word(2)".
    if (text.endsWith(u')')) {
        const qsizetype open = text.lastIndexOf(u'(');
        if (open > 0) {
            bool digits = open + 1 < text.size() - 1;
            for (qsizetype i = open + 1; i < text.size() - 1; ++i)
                digits = digits && text.at(i).isDigit();
            if (digits)
                text.truncate(open);
        }
    }
    return text;
}

struct PocketsphinxDecoder::Handle {
    cmd_ln_t* configuration = nullptr;
    ps_decoder_t* decoder = nullptr;
    bool inUtterance = false;
    double utteranceStart = 0;

    ~Handle()
    {
        if (decoder)
            ps_free(decoder);
        if (configuration)
            cmd_ln_free_r(configuration);
    }
};

PocketsphinxDecoder::PocketsphinxDecoder(const PocketsphinxModel& model, Search search)
    : m_handle(std::make_unique<Handle>())
{
    silenceLibraryLog();
    const QByteArray acoustic = QFile::encodeName(model.acousticModel());
    const QByteArray language = QFile::encodeName(model.languageModel());
    const QByteArray dictionary = QFile::encodeName(model.dictionary());
    // The decoder's own silence removal would shift the frame numbers, and its voice
    // detection misfires on near-digital silence.
    const bool thorough = search == Search::thorough;
    const char* secondPasses = thorough ? "yes" : "no";
    // A live line's tree search keeps at most 3,000 active HMMs a frame and prunes word
    // exits at 1e-20, last phones at 1e-30 and single-phone words at 1e-20, instead of the
    // library's 30,000, 7e-29, 1e-40 and 7e-29: on flite's four voices that halves the
    // search's time per second of speech at the same word error rate. It also weighs the
    // phone lookahead's penalties at 5 instead of 3, so fewer words enter the tree: a sixth
    // less time again, at a slightly lower word error rate on those voices.
    // It also scores each frame with the best 3 Gaussians instead of 4, keeps at most 2,500
    // HMMs and 10 word exits a frame and prunes word exits at 1e-16: about a fifth less time
    // again, at the same word error rate within a point on those voices.
    const char* maxStates = thorough ? "30000" : "2500";
    const char* wordBeam = thorough ? "7e-29" : "1e-16";
    const char* lastPhoneBeam = thorough ? "1e-40" : "1e-30";
    const char* lastPhoneOnlyBeam = thorough ? "7e-29" : "1e-20";
    const char* lookaheadWeight = thorough ? "3.0" : "5.0";
    const char* gaussians = thorough ? "4" : "3";
    const char* wordExits = thorough ? "-1" : "10";
    m_handle->configuration = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", acoustic.constData(), "-lm",
                                          language.constData(), "-dict", dictionary.constData(), "-remove_silence",
                                          "no", "-fwdflat", secondPasses, "-bestpath", secondPasses, "-maxhmmpf",
                                          maxStates, "-wbeam", wordBeam, "-lpbeam", lastPhoneBeam, "-lponlybeam",
                                          lastPhoneOnlyBeam, "-pl_weight", lookaheadWeight, "-topn", gaussians,
                                          "-maxwpf", wordExits, nullptr);
    if (!m_handle->configuration)
        fail("configuration");
    m_handle->decoder = ps_init(m_handle->configuration);
    if (!m_handle->decoder)
        throw KorvelError(QStringLiteral("The speech model in %1 could not be loaded.").arg(model.directory));
}

PocketsphinxDecoder::~PocketsphinxDecoder()
{
    if (m_handle->inUtterance)
        ps_end_utt(m_handle->decoder);
}

std::optional<SpeechResult> PocketsphinxDecoder::decodeUtterance(std::span<const std::int16_t> samples,
                                                                 double startSeconds)
{
    ps_decoder_t* decoder = m_handle->decoder;
    if (samples.empty())
        return std::nullopt;
    if (ps_start_utt(decoder) < 0)
        fail("start");
    const int processed = ps_process_raw(decoder, samples.data(), samples.size(), FALSE, TRUE);
    if (ps_end_utt(decoder) < 0 || processed < 0)
        fail("decoding");
    return resultFromSegments(decoder, startSeconds, true);
}

void PocketsphinxDecoder::startUtterance(double startSeconds)
{
    if (m_handle->inUtterance)
        ps_end_utt(m_handle->decoder);
    m_handle->inUtterance = false;
    if (ps_start_utt(m_handle->decoder) < 0)
        fail("start");
    m_handle->inUtterance = true;
    m_handle->utteranceStart = startSeconds;
}

void PocketsphinxDecoder::processUtterance(std::span<const std::int16_t> samples)
{
    if (!m_handle->inUtterance || samples.empty())
        return;
    if (ps_process_raw(m_handle->decoder, samples.data(), samples.size(), FALSE, FALSE) < 0)
        fail("decoding");
}

std::optional<SpeechResult> PocketsphinxDecoder::partialResult()
{
    if (!m_handle->inUtterance)
        return std::nullopt;
    return resultFromSegments(m_handle->decoder, m_handle->utteranceStart, false);
}

std::optional<SpeechResult> PocketsphinxDecoder::endUtterance()
{
    if (!m_handle->inUtterance)
        return std::nullopt;
    m_handle->inUtterance = false;
    if (ps_end_utt(m_handle->decoder) < 0)
        fail("decoding");
    return resultFromSegments(m_handle->decoder, m_handle->utteranceStart, true);
}

} // namespace korvel

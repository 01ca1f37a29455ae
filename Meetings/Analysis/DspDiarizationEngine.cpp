/*
 * Turns an audio file into labelled voice segments by signal processing alone. `process` drives
 * the whole run: `readAudio` streams mono 16 kHz blocks through `MfccAnalyzer`, whose per-frame
 * energies decide which frames are voiced and whose per-frame values are condensed into one
 * feature vector per window. Spectral clustering then gives the windows labels, which are passed
 * back to the frames, smoothed and gathered into runs. Frame numbers, in steps of 10 ms, are the
 * common index that ties energies, coefficients, samples and labels together, so every step must
 * keep them aligned.
 */
#include "Meetings/Analysis/DspDiarizationEngine.h"

#include "Core/KorvelError.h"
#include "Meetings/Model/MeetingAnalysisError.h"
#include "Platform/AudioConverter/AudioResampler.h"
#include "Platform/AudioFile/AudioFile.h"

#include <Eigen/Dense>
#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numeric>

namespace korvel {

namespace {

constexpr int kFrameLength = 400; // 25 ms
// The next power of two above the frame length; the rest is filled with zeros. One bin spans 16000
// / 512 = 31.25 Hz.
constexpr int kFftSize = 512;
constexpr int kBins = kFftSize / 2 + 1;
constexpr int kMelBands = 24;
constexpr double kMelLow = 100;
// Stays below the 8000 Hz limit of 16 kHz audio, so the last filter edge, bin 243.2, lies inside
// the spectrum.
constexpr double kMelHigh = 7600;
constexpr int kDiarizationReadFrames = 16384;
// 0.25 × 150 frames is 37.5, so a window needs at least 38 voiced frames.
constexpr double kMinimumVoicedShare = 0.25; // of a window, to describe it
constexpr int kSmoothingFrames = 50;         // 0.5 s
constexpr int kBridgedGapFrames = 30;        // pauses inside one voice's turn
// 0.1 s; serves both as the limit for bridged pauses and as the shortest burst that is kept.
constexpr int kShortestRunFrames = 10;
// Clustering builds n × n matrices and a full eigendecomposition, so its cost rises steeply with
// n. 600 windows 0.75 s apart cover about 7.5 minutes of voiced audio.
constexpr int kMaxClusteredWindows = 600; // more windows: the rest join the nearest cluster
// Clusters stay apart when n_a n_b / (n_a + n_b) × the squared distance of their means over
// their mean spread reaches this; one voice split apart stays under it.
constexpr double kSeparatedClusters = 12.0;
constexpr int kShortestLag = 16; // 500 Hz at 8 kHz
constexpr int kLongestLag = 100; // 80 Hz
// Normalised correlation a lag must exceed before its pitch counts.
constexpr float kPeriodicity = 0.5f;
// Scales the pitch dimension before the cosine; since both vectors carry the factor, pitch weighs
// 9 times as much in the dot product as a coefficient of equal deviation.
constexpr double kPitchWeight = 3.0;
// The integer division is exact, 16000 / 160 = 100 frames a second, which gives 0.01 s.
constexpr double kSecondsPerFrame = 1.0 / (DspDiarizationEngine::kSampleRate / DspDiarizationEngine::kFrameHop);

// FFTW's planner is not thread-safe.
std::mutex& plannerMutex()
{
    // One mutex for all analyzers in the process, since the planner's state is global to the
    // library.
    static std::mutex mutex;
    return mutex;
}

double hzToMel(double hz) { return 2595.0 * std::log10(1.0 + hz / 700.0); }
double melToHz(double mel) { return 700.0 * (std::pow(10.0, mel / 2595.0) - 1.0); }

// MFCCs and log energy of 25 ms frames every 10 ms, fed block by block.
class MfccAnalyzer {
public:
    MfccAnalyzer()
    {
        m_input = fftwf_alloc_real(kFftSize);
        m_output = fftwf_alloc_complex(kBins);
        {
            // Only making and destroying plans needs the lock; executing a finished plan is
            // thread-safe, so `analyseFrame` runs without it.
            std::lock_guard lock(plannerMutex());
            m_plan = fftwf_plan_dft_r2c_1d(kFftSize, m_input, m_output, FFTW_ESTIMATE);
        }
        // Hamming window: 0.08 at both ends and close to 1 in the middle, which limits leakage
        // between bins.
        for (int i = 0; i < kFrameLength; ++i)
            m_window[size_t(i)] = float(0.54 - 0.46 * std::cos(2 * M_PI * i / (kFrameLength - 1)));
        const double low = hzToMel(kMelLow), high = hzToMel(kMelHigh);
        // Filter edges as fractional bin numbers, evenly spaced on the mel scale from 3.2 (100 Hz)
        // to 243.2 (7600 Hz). Band b rises from edge b to b + 1 and falls to b + 2, so 24 bands
        // need 26 edges and neighbours overlap by half.
        std::array<double, kMelBands + 2> edges{};
        for (int i = 0; i < kMelBands + 2; ++i)
            edges[size_t(i)] = melToHz(low + (high - low) * i / (kMelBands + 1)) * kFftSize / DspDiarizationEngine::kSampleRate;
        for (int band = 0; band < kMelBands; ++band) {
            for (int bin = 0; bin < kBins; ++bin) {
                const double left = edges[size_t(band)], centre = edges[size_t(band) + 1],
                             right = edges[size_t(band) + 2];
                double weight = 0;
                if (bin > left && bin <= centre)
                    weight = (bin - left) / (centre - left);
                else if (bin > centre && bin < right)
                    weight = (right - bin) / (right - centre);
                // Only non-zero weights are stored, so the sum in `analyseFrame` visits just the
                // bins of the band's triangle.
                if (weight > 0)
                    m_filters[size_t(band)].push_back({bin, float(weight)});
            }
        }
        // DCT-II without scaling. Row 0 is all ones, so c0 is the plain sum of the log bands and
        // follows loudness.
        for (int k = 0; k < DspDiarizationEngine::kCoefficients; ++k)
            for (int band = 0; band < kMelBands; ++band)
                m_dct[size_t(k)][size_t(band)] = float(std::cos(M_PI * k * (band + 0.5) / kMelBands));
    }
    ~MfccAnalyzer()
    {
        {
            // Destroying a plan touches the same shared planner state as making one.
            std::lock_guard lock(plannerMutex());
            fftwf_destroy_plan(m_plan);
        }
        fftwf_free(m_input);
        fftwf_free(m_output);
    }
    // A copy would destroy the plan and free both buffers a second time.
    MfccAnalyzer(const MfccAnalyzer&) = delete;
    MfccAnalyzer& operator=(const MfccAnalyzer&) = delete;

    // Frames do not depend on how the audio is cut into blocks, because the tail is carried over
    // to the next call. 1000 samples give frames at 0, 160, 320 and 480; the 360 samples from 640
    // on wait. A remainder shorter than a frame at the end of the audio yields no frame.
    void feed(const float* samples, int count)
    {
        m_pending.insert(m_pending.end(), samples, samples + count);
        size_t offset = 0;
        while (m_pending.size() - offset >= size_t(kFrameLength)) {
            analyseFrame(m_pending.data() + offset);
            offset += DspDiarizationEngine::kFrameHop;
        }
        // Erasing once after the loop moves the tail a single time instead of once per frame.
        m_pending.erase(m_pending.begin(), m_pending.begin() + std::ptrdiff_t(offset));
    }

    std::vector<float> coefficients; // kFrameValues per frame: the MFCCs, then the log2 pitch or NaN
    // Grows in step with `coefficients`: the values of frame f start there at f * kFrameValues.
    std::vector<float> energies;     // dBFS per frame

private:
    // One non-zero weight of a band's triangular filter.
    struct Tap {
        int bin;
        float weight;
    };

    void analyseFrame(const float* frame)
    {
        double power = 0;
        for (int i = 0; i < kFrameLength; ++i) {
            // The energy comes from the raw samples, before the window tapers them.
            power += double(frame[i]) * frame[i];
            m_input[i] = frame[i] * m_window[size_t(i)];
        }
        // The plan transforms all 512 values, so the 112 after the frame must be zero.
        std::fill(m_input + kFrameLength, m_input + kFftSize, 0.0f);
        // The small constant gives digital silence -120 dB instead of minus infinity; a mean
        // square of 1 gives 0 dB.
        energies.push_back(float(10.0 * std::log10(power / kFrameLength + 1e-12)));
        fftwf_execute(m_plan);
        std::array<float, kBins> spectrum{};
        for (int bin = 0; bin < kBins; ++bin)
            spectrum[size_t(bin)] = m_output[bin][0] * m_output[bin][0] + m_output[bin][1] * m_output[bin][1];
        std::array<float, kMelBands> logMel{};
        for (int band = 0; band < kMelBands; ++band) {
            float sum = 0;
            for (const Tap& tap : m_filters[size_t(band)])
                sum += spectrum[size_t(tap.bin)] * tap.weight;
            // Keeps the logarithm finite for a band without energy.
            logMel[size_t(band)] = std::log(sum + 1e-10f);
        }
        for (int k = 0; k < DspDiarizationEngine::kCoefficients; ++k) {
            float sum = 0;
            for (int band = 0; band < kMelBands; ++band)
                sum += m_dct[size_t(k)][size_t(band)] * logMel[size_t(band)];
            coefficients.push_back(sum);
        }
        // Must come after the coefficients: `windowFeatures` reads the pitch at index
        // kCoefficients.
        coefficients.push_back(logPitch(frame));
    }

    // log2 of the pitch in Hz by normalised autocorrelation at 8 kHz, 80 to 500 Hz; NaN
    // when the frame is not periodic enough.
    static float logPitch(const float* frame)
    {
        // Averaging neighbouring samples halves the rate, so a frame becomes 200 samples at 8 kHz
        // and the lag search costs far less.
        constexpr int length = kFrameLength / 2;
        std::array<float, length> x{};
        float mean = 0;
        for (int i = 0; i < length; ++i) {
            x[size_t(i)] = 0.5f * (frame[2 * i] + frame[2 * i + 1]);
            mean += x[size_t(i)] / length;
        }
        // A constant offset would correlate with itself at every lag and pass for periodicity.
        for (float& value : x)
            value -= mean;
        // Starting at the threshold makes one comparison do both jobs: a lag wins only by
        // exceeding 0.5 and every earlier lag.
        float best = kPeriodicity;
        int bestLag = 0;
        for (int lag = kShortestLag; lag <= kLongestLag; ++lag) {
            // Each lag is normalised by the energy of the two overlapping parts, because the
            // overlap shrinks from 184 samples at lag 16 to 100 at lag 100.
            float cross = 0, head = 0, tail = 0;
            for (int i = 0; i + lag < length; ++i) {
                cross += x[size_t(i)] * x[size_t(i + lag)];
                head += x[size_t(i)] * x[size_t(i)];
                tail += x[size_t(i + lag)] * x[size_t(i + lag)];
            }
            const float r = head > 0 && tail > 0 ? cross / std::sqrt(head * tail) : 0;
            if (r > best) {
                best = r;
                bestLag = lag;
            }
        }
        // A lag of 80 means 100 Hz and gives about 6.64. On this scale an octave is always 1,
        // whether the voice is low or high.
        return bestLag ? std::log2(8000.0f / float(bestLag)) : std::numeric_limits<float>::quiet_NaN();
    }

    // The plan is bound to this buffer and to `m_output`, so both must outlive it and keep their
    // place.
    float* m_input = nullptr;
    fftwf_complex* m_output = nullptr;
    fftwf_plan m_plan = nullptr;
    std::array<float, kFrameLength> m_window{};
    std::array<std::vector<Tap>, kMelBands> m_filters;
    std::array<std::array<float, kMelBands>, DspDiarizationEngine::kCoefficients> m_dct{};
    // Samples still needed by later frames; fewer than kFrameLength remain between calls.
    std::vector<float> m_pending;
};

// Reads the file mixed to mono at 16 kHz into `mfcc`, and into `samples` when asked.
void readAudio(const QString& path, MfccAnalyzer& mfcc, std::vector<float>* samples, const CancellationToken& token)
{
    int status = 0;
    const std::unique_ptr<AudioFileReader> reader = AudioFileReader::open(path, status);
    if (!reader)
        throw KorvelError(audioFileErrorDescription(status));
    const AudioFileSettings settings = reader->settings();
    // At least one channel, so the mixing below never divides by zero.
    const int channels = std::max(1, settings.channels);
    // Created only when the rounded rate differs from 16 kHz, and then used for all blocks of the
    // file, so that they are converted as one stream.
    std::optional<AudioResampler> resampler;
    if (std::lround(settings.sampleRate) != DspDiarizationEngine::kSampleRate)
        resampler.emplace(settings.sampleRate, DspDiarizationEngine::kSampleRate);
    std::vector<float> frames(size_t(kDiarizationReadFrames) * size_t(channels));
    std::vector<float> mono(static_cast<size_t>(kDiarizationReadFrames));
    // Room for one converted block: 48000 Hz input needs about 5462 output frames, and 256 more
    // are kept as headroom.
    const int capacity =
        resampler ? int(std::ceil(kDiarizationReadFrames * DspDiarizationEngine::kSampleRate / settings.sampleRate)) + 256
                  : kDiarizationReadFrames;
    std::vector<float> converted(static_cast<size_t>(capacity));
    for (;;) {
        token.throwIfCancelled();
        const std::int64_t count = reader->read(frames.data(), kDiarizationReadFrames);
        if (count < 0)
            throw Failure<MeetingAnalysisError>(MeetingAnalysisError::unreadableAudio);
        if (count == 0)
            return;
        for (std::int64_t i = 0; i < count; ++i) {
            float sum = 0;
            for (int c = 0; c < channels; ++c)
                sum += frames[size_t(i) * size_t(channels) + size_t(c)];
            const float value = sum / float(channels);
            // A single NaN or infinity would spread through the frame's energy and coefficients
            // and upset the sorting of energies later.
            mono[size_t(i)] = std::isfinite(value) ? value : 0.0f;
        }
        const float* source = mono.data();
        int available = int(count);
        if (resampler) {
            available = resampler->convert(mono.data(), int(count), converted.data(), capacity);
            if (available < 0)
                throw KorvelError(audioStepFailure(QStringLiteral("Resample"), available));
            source = converted.data();
        }
        mfcc.feed(source, available);
        // Stores exactly what the analyzer was fed, so frame f starts at sample f * kFrameHop.
        if (samples)
            samples->insert(samples->end(), source, source + available);
    }
}

// Voiced frames: above the noise floor and near the loud parts, short pauses bridged and
// short bursts dropped.
std::vector<bool> voiceActivity(const std::vector<float>& energies)
{
    std::vector<bool> voiced(energies.size(), false);
    if (energies.empty())
        return voiced;
    std::vector<float> sorted = energies;
    std::sort(sorted.begin(), sorted.end());
    // The 10th percentile stands for the background level.
    const float floor = sorted[sorted.size() / 10];
    // The 99th percentile rather than the maximum, so that a few clicks in a long recording do not
    // raise the threshold.
    const float peak = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    // The strictest limit wins. With a floor of -70 and a peak of -20 dB the candidates are -64,
    // -55 and -60, so frames above -55 are voiced.
    const float threshold = std::max({floor + 6.0f, peak - 35.0f, -60.0f});
    for (size_t i = 0; i < energies.size(); ++i)
        voiced[i] = energies[i] > threshold;
    // Bridge pauses under 0.1 s, then drop runs under 0.1 s.
    size_t i = 0;
    while (i < voiced.size()) {
        size_t j = i;
        while (j < voiced.size() && voiced[j] == voiced[i])
            ++j;
        // Only pauses with voice on both sides are bridged; silence at the start or end of the
        // file stays unvoiced.
        if (!voiced[i] && i > 0 && j < voiced.size() && j - i < size_t(kShortestRunFrames))
            std::fill(voiced.begin() + std::ptrdiff_t(i), voiced.begin() + std::ptrdiff_t(j), true);
        i = j;
    }
    // The second pass must follow the first, so that bridged runs are measured as one. Runs of 6
    // voiced, 5 silent and 6 voiced frames become one of 17 and stay; dropping bursts first would
    // lose both.
    i = 0;
    while (i < voiced.size()) {
        size_t j = i;
        while (j < voiced.size() && voiced[j] == voiced[i])
            ++j;
        if (voiced[i] && j - i < size_t(kShortestRunFrames))
            std::fill(voiced.begin() + std::ptrdiff_t(i), voiced.begin() + std::ptrdiff_t(j), false);
        i = j;
    }
    return voiced;
}

// Returns 0 when either vector is all zeros, which avoids dividing by zero. `b` must be at least
// as long as `a`.
double cosine(const std::vector<double>& a, const std::vector<double>& b)
{
    double dot = 0, na = 0, nb = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        dot += a[i] * b[i];
        na += a[i] * a[i];
        nb += b[i] * b[i];
    }
    return na > 0 && nb > 0 ? dot / std::sqrt(na * nb) : 0.0;
}

// Deterministic k-means on the rows: farthest-point seeds, then Lloyd's iterations.
std::vector<int> kMeans(const Eigen::MatrixXd& rows, int k)
{
    const Eigen::Index n = rows.rows();
    // Starting from row 0 instead of a random row makes equal input give equal labels.
    std::vector<Eigen::Index> seeds{0};
    while (int(seeds.size()) < k) {
        Eigen::Index best = 0;
        double bestDistance = -1;
        for (Eigen::Index i = 0; i < n; ++i) {
            // Distance to the closest seed so far; the row where it is greatest becomes the next
            // seed, which spreads the seeds over the groups.
            double nearest = std::numeric_limits<double>::max();
            for (Eigen::Index s : seeds)
                nearest = std::min(nearest, (rows.row(i) - rows.row(s)).squaredNorm());
            if (nearest > bestDistance) {
                bestDistance = nearest;
                best = i;
            }
        }
        seeds.push_back(best);
    }
    Eigen::MatrixXd centres(k, rows.cols());
    for (int c = 0; c < k; ++c)
        centres.row(c) = rows.row(seeds[size_t(c)]);
    std::vector<int> labels(size_t(n), 0);
    for (int iteration = 0; iteration < 50; ++iteration) {
        bool changed = false;
        for (Eigen::Index i = 0; i < n; ++i) {
            int best = 0;
            (centres.rowwise() - rows.row(i)).rowwise().squaredNorm().minCoeff(&best);
            if (labels[size_t(i)] != best) {
                labels[size_t(i)] = best;
                changed = true;
            }
        }
        // Labels start at 0, so an unchanged first pass may only mean that all rows chose centre
        // 0; the centres still have to be updated once.
        if (!changed && iteration > 0)
            break;
        for (int c = 0; c < k; ++c) {
            Eigen::RowVectorXd sum = Eigen::RowVectorXd::Zero(rows.cols());
            int count = 0;
            for (Eigen::Index i = 0; i < n; ++i)
                if (labels[size_t(i)] == c) {
                    sum += rows.row(i);
                    ++count;
                }
            // A cluster that lost all its rows keeps its previous centre.
            if (count > 0)
                centres.row(c) = sum / count;
        }
    }
    return labels;
}

// Joins clusters whose means lie close compared with their spread, until every pair is
// apart; one voice split by the eigengap comes back together. Labels stay 0 based.
std::vector<int> mergeAlikeClusters(const std::vector<std::vector<double>>& features, std::vector<int> labels)
{
    // Each round joins one pair and lowers the cluster count by one, so the loop ends. Means and
    // spreads are computed anew because the join changes them. `labels` must not be empty.
    for (;;) {
        const int clusters = *std::max_element(labels.begin(), labels.end()) + 1;
        if (clusters < 2)
            return labels;
        const size_t dims = features.front().size();
        std::vector<std::vector<double>> means(size_t(clusters), std::vector<double>(dims, 0.0));
        std::vector<double> spread(size_t(clusters), 0.0);
        std::vector<int> counts(size_t(clusters), 0);
        for (size_t i = 0; i < features.size(); ++i) {
            ++counts[size_t(labels[i])];
            for (size_t d = 0; d < dims; ++d)
                means[size_t(labels[i])][d] += features[i][d];
        }
        for (int c = 0; c < clusters; ++c)
            for (double& value : means[size_t(c)])
                value /= std::max(1, counts[size_t(c)]);
        // The spread is the mean squared distance of a cluster's windows from its mean, summed
        // over all dimensions.
        for (size_t i = 0; i < features.size(); ++i)
            for (size_t d = 0; d < dims; ++d) {
                const double e = features[i][d] - means[size_t(labels[i])][d];
                spread[size_t(labels[i])] += e * e / counts[size_t(labels[i])];
            }
        double closest = std::numeric_limits<double>::max();
        int a = 0, b = 0;
        for (int i = 0; i < clusters; ++i)
            for (int j = i + 1; j < clusters; ++j) {
                double distance = 0;
                for (size_t d = 0; d < dims; ++d)
                    distance += (means[size_t(i)][d] - means[size_t(j)][d]) * (means[size_t(i)][d] - means[size_t(j)][d]);
                // Small clusters need more distance to count as separate: for 20 and 20 windows
                // this is 10 and the means must lie 1.2 spreads apart (squared), for 2 and 20 it
                // is 1.82 and they need 6.6. An empty cluster gives 0 and is therefore joined
                // away.
                const double pair = double(counts[size_t(i)]) * counts[size_t(j)] / (counts[size_t(i)] + counts[size_t(j)]);
                const double ratio = pair * distance / std::max(1e-9, 0.5 * (spread[size_t(i)] + spread[size_t(j)]));
                if (ratio < closest) {
                    closest = ratio;
                    a = i;
                    b = j;
                }
            }
        // When the closest pair is far enough apart, so are all others.
        if (closest >= kSeparatedClusters)
            return labels;
        // `b` is always greater than `a`, so closing the gap leaves `a` in place. Joining 1 and 2
        // out of 0 to 3 turns 2 into 1 and 3 into 2.
        for (int& label : labels) {
            if (label == b)
                label = a;
            else if (label > b)
                --label;
        }
    }
}

} // namespace

SpeakerEngineKind DspDiarizationEngine::kind()
{
    // The file list is empty and the loader ignores its folder, since everything is computed from
    // the audio.
    return {QStringLiteral("dsp"), QStringLiteral("1"), {},
            [](const QString&) { return std::make_unique<DspDiarizationEngine>(); }};
}

std::vector<double> DspDiarizationEngine::windowFeatures(std::span<const float>,
                                                         const std::vector<const float*>& voicedFrames)
{
    // Mean and standard deviation of c1 to c12 (c0 is loudness, not voice), then the
    // median log pitch (NaN when no frame has one).
    constexpr int first = 1;
    constexpr int count = kCoefficients - first;
    // 12 means, 12 deviations and the pitch: 25 values, in the order that `featureWeights` must
    // match.
    std::vector<double> features(2 * count + 1, 0.0);
    const double n = double(voicedFrames.size());
    for (const float* frame : voicedFrames)
        for (int k = 0; k < count; ++k)
            features[size_t(k)] += frame[first + k] / n;
    for (const float* frame : voicedFrames)
        for (int k = 0; k < count; ++k) {
            const double d = frame[first + k] - features[size_t(k)];
            features[size_t(count + k)] += d * d / n;
        }
    for (int k = 0; k < count; ++k)
        features[size_t(count + k)] = std::sqrt(features[size_t(count + k)]);
    // Unpitched frames are left out, because NaN has no order and would break the selection of the
    // median.
    std::vector<float> pitches;
    for (const float* frame : voicedFrames)
        if (std::isfinite(frame[kCoefficients]))
            pitches.push_back(frame[kCoefficients]);
    if (pitches.empty()) {
        features.back() = std::numeric_limits<double>::quiet_NaN();
    } else {
        std::nth_element(pitches.begin(), pitches.begin() + std::ptrdiff_t(pitches.size() / 2), pitches.end());
        features.back() = pitches[pitches.size() / 2];
    }
    return features;
}

// One weight per value of `windowFeatures`: 24 ones, then the pitch weight. A subclass that
// changes the features needs matching weights here.
std::vector<double> DspDiarizationEngine::featureWeights() const
{
    std::vector<double> weights(2 * (kCoefficients - 1), 1.0);
    weights.push_back(kPitchWeight);
    return weights;
}

std::vector<int> DspDiarizationEngine::clusterLabels(const std::vector<std::vector<double>>& features, int maxSpeakers,
                                                     const std::vector<double>& weights)
{
    const int n = int(features.size());
    // Too few windows to compare, or just one voice allowed: everything gets label 0, and empty
    // input gives an empty result.
    if (n < 3 || maxSpeakers <= 1)
        return std::vector<int>(size_t(n), 0);
    // A missing value takes its dimension's median; dimensions are scaled to unit
    // variance across windows, then to `weights`; then cosine affinity.
    const size_t dims = features.front().size();
    std::vector<std::vector<double>> scaled = features;
    for (size_t d = 0; d < dims; ++d) {
        std::vector<double> present;
        for (const auto& f : features)
            if (std::isfinite(f[d]))
                present.push_back(f[d]);
        double median = 0;
        if (!present.empty()) {
            std::nth_element(present.begin(), present.begin() + std::ptrdiff_t(present.size() / 2), present.end());
            median = present[present.size() / 2];
        }
        for (auto& f : scaled)
            if (!std::isfinite(f[d]))
                f[d] = median;
        double mean = 0, variance = 0;
        for (const auto& f : scaled)
            mean += f[d] / n;
        for (const auto& f : scaled)
            variance += (f[d] - mean) * (f[d] - mean) / n;
        // A dimension that hardly varies cannot tell voices apart and becomes 0, which also avoids
        // dividing by almost zero. Otherwise a pitch two deviations above the mean becomes 3 × 2 =
        // 6.
        const double deviation = std::sqrt(variance);
        const double weight = d < weights.size() ? weights[d] : 1.0;
        for (auto& f : scaled)
            f[d] = deviation > 1e-9 ? weight * (f[d] - mean) / deviation : 0.0;
    }
    // Negative cosines are cut to 0, since the graph needs non-negative edge weights. The diagonal
    // is 1 even for an all-zero vector, whose cosine would be 0.
    Eigen::MatrixXd similarity(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = i; j < n; ++j)
            similarity(i, j) = similarity(j, i) = i == j ? 1.0 : std::max(0.0, cosine(scaled[size_t(i)], scaled[size_t(j)]));
    // Each row keeps its strongest neighbours only; the graph is then made symmetric.
    const int keep = std::clamp(n / 5, std::min(5, n - 1), n - 1);
    Eigen::MatrixXd affinity = Eigen::MatrixXd::Zero(n, n);
    for (int i = 0; i < n; ++i) {
        std::vector<int> order(static_cast<size_t>(n));
        std::iota(order.begin(), order.end(), 0);
        std::partial_sort(order.begin(), order.begin() + keep + 1, order.end(),
                          [&](int a, int b) { return similarity(i, a) > similarity(i, b); });
        for (int r = 0; r <= keep; ++r)
            affinity(i, order[size_t(r)]) = similarity(i, order[size_t(r)]);
    }
    // A link kept by only one side survives at half strength, 0.8 becoming 0.4. `eval` makes a
    // temporary, as the transpose reads the matrix being assigned.
    affinity = 0.5 * (affinity + affinity.transpose()).eval();
    const Eigen::VectorXd degree = affinity.rowwise().sum();
    Eigen::VectorXd inverseRoot(n);
    for (int i = 0; i < n; ++i)
        inverseRoot(i) = degree(i) > 0 ? 1.0 / std::sqrt(degree(i)) : 0.0;
    // The symmetric normalised Laplacian. The solver relies on the symmetry and returns
    // eigenvalues in ascending order; well separated groups of windows show up as eigenvalues near
    // 0.
    const Eigen::MatrixXd laplacian = Eigen::MatrixXd::Identity(n, n) -
                                      inverseRoot.asDiagonal() * affinity * inverseRoot.asDiagonal();
    const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> solver(laplacian);
    const Eigen::VectorXd& values = solver.eigenvalues();
    // The loop reads values(k), so k may reach n - 1 at most.
    const int limit = std::min(maxSpeakers, n - 1);
    int speakers = 1;
    double widest = -1;
    // The widest step between neighbouring eigenvalues sets the count. For 0, 0.02, 0.6 and 0.7
    // the steps are 0.02, 0.58 and 0.1, so k = 2. On a tie the smaller count stays.
    for (int k = 1; k <= limit; ++k) {
        const double gap = values(k) - values(k - 1);
        if (gap > widest) {
            widest = gap;
            speakers = k;
        }
    }
    if (speakers == 1)
        return std::vector<int>(size_t(n), 0);
    // One row per window, one column per voice. Scaling rows to unit length leaves only their
    // direction, which is what windows of one group share.
    Eigen::MatrixXd embedding = solver.eigenvectors().leftCols(speakers);
    for (int i = 0; i < n; ++i) {
        const double norm = embedding.row(i).norm();
        if (norm > 0)
            embedding.row(i) /= norm;
    }
    // The merge check uses the scaled features, not the embedding, and can only lower the count,
    // so `maxSpeakers` still holds.
    return mergeAlikeClusters(scaled, kMeans(embedding, speakers));
}

std::vector<DiarizationSegment> DspDiarizationEngine::process(const QString& audioPath, std::optional<int> maxSpeakers,
                                                              const Progress& progress,
                                                              const CancellationToken& token)
{
    MfccAnalyzer mfcc;
    std::vector<float> samples;
    readAudio(audioPath, mfcc, needsSamples() ? &samples : nullptr, token);
    const std::vector<bool> voiced = voiceActivity(mfcc.energies);
    const int frames = int(voiced.size());

    // Windows with enough voiced frames, described by their features.
    struct Window {
        int first;
        std::vector<double> features;
    };
    std::vector<Window> windows;
    // 1000 frames give 850 / 75 + 1 = 12 windows, the last covering frames 825 to 974; the
    // remaining 25 are labelled later by their nearest window. A file shorter than one window
    // still gets one.
    const int windowCount = frames == 0 ? 0 : std::max(1, (frames - kWindowFrames) / kWindowHopFrames + 1);
    for (int w = 0; w < windowCount; ++w) {
        token.throwIfCancelled();
        const int first = w * kWindowHopFrames;
        const int last = std::min(frames, first + kWindowFrames);
        // Pointers into `mfcc.coefficients`, valid because nothing is fed to the analyzer after
        // `readAudio` returns.
        std::vector<const float*> voicedCoefficients;
        for (int f = first; f < last; ++f)
            if (voiced[size_t(f)])
                voicedCoefficients.push_back(mfcc.coefficients.data() + size_t(f) * kFrameValues);
        if (double(voicedCoefficients.size()) >= kMinimumVoicedShare * kWindowFrames) {
            std::span<const float> windowSamples;
            if (needsSamples()) {
                // Clipped to the samples at hand, so a window at the end of the file may be
                // shorter than 24000 samples.
                const size_t start = std::min(samples.size(), size_t(first) * kFrameHop);
                windowSamples = std::span<const float>(samples).subspan(
                    start, std::min(samples.size() - start, size_t(kWindowFrames) * kFrameHop));
            }
            windows.push_back({first, windowFeatures(windowSamples, voicedCoefficients)});
        }
        // The total has one step more than there are windows; it is reported when clustering and
        // segmenting are done.
        if (progress)
            progress(w + 1, windowCount + 1);
    }
    // Without a described window there is nothing to label, and the code below relies on at least
    // one.
    if (windows.empty()) {
        if (progress)
            progress(1, 1);
        return {};
    }

    // Clustering of at most kMaxClusteredWindows evenly spread windows; the others join
    // the cluster whose mean feature vector is most alike.
    const int cap = maxSpeakers && *maxSpeakers > 0 ? *maxSpeakers : kDefaultMaxSpeakers;
    // Rounded up so that the cap holds: 600 windows give stride 1, 601 give 2 (301 clustered),
    // 1500 give 3 (500 clustered).
    const size_t stride = (windows.size() + kMaxClusteredWindows - 1) / kMaxClusteredWindows;
    std::vector<std::vector<double>> clustered;
    for (size_t w = 0; w < windows.size(); w += stride)
        clustered.push_back(windows[w].features);
    const std::vector<int> clusteredLabels = clusterLabels(clustered, cap, featureWeights());
    std::vector<int> windowLabels(windows.size(), 0);
    if (stride == 1) {
        windowLabels = clusteredLabels;
    } else {
        const int clusters = *std::max_element(clusteredLabels.begin(), clusteredLabels.end()) + 1;
        // Holds sums that are never divided by their counts; cosine depends only on direction, so
        // the result is the same.
        std::vector<std::vector<double>> means(size_t(clusters), std::vector<double>(clustered.front().size(), 0.0));
        for (size_t i = 0; i < clustered.size(); ++i)
            for (size_t d = 0; d < clustered[i].size(); ++d)
                means[size_t(clusteredLabels[i])][d] += clustered[i][d];
        for (size_t w = 0; w < windows.size(); ++w) {
            double best = -2;
            for (int c = 0; c < clusters; ++c) {
                const double similarity = cosine(windows[w].features, means[size_t(c)]);
                if (similarity > best) {
                    best = similarity;
                    windowLabels[w] = c;
                }
            }
        }
    }

    // Each voiced frame takes the label of the nearest window centre, then the majority
    // label of the voiced frames within 0.25 s on either side.
    std::vector<int> frameLabels(size_t(frames), -1);
    size_t nearest = 0;
    for (int f = 0; f < frames; ++f) {
        if (!voiced[size_t(f)])
            continue;
        const auto centre = [&](size_t w) { return windows[w].first + kWindowFrames / 2; };
        // Frames and window centres both ascend, so `nearest` only moves forward. With centres at
        // 75 and 150, frame 112 stays with the first and frame 113 moves to the second; a tie goes
        // to the later window.
        while (nearest + 1 < windows.size() && std::abs(centre(nearest + 1) - f) <= std::abs(centre(nearest) - f))
            ++nearest;
        frameLabels[size_t(f)] = windowLabels[nearest];
    }
    const int labelCount = *std::max_element(windowLabels.begin(), windowLabels.end()) + 1;
    // Votes are counted from `frameLabels` and written to this copy, so a smoothed label does not
    // influence its neighbours.
    std::vector<int> smoothed = frameLabels;
    std::vector<int> counts(size_t(labelCount), 0);
    const int half = kSmoothingFrames / 2;
    // Counts frames 0 to 24 in advance; frame 25 enters in the first round of the loop below.
    for (int f = 0; f < std::min(frames, half); ++f)
        if (frameLabels[size_t(f)] >= 0)
            ++counts[size_t(frameLabels[size_t(f)])];
    for (int f = 0; f < frames; ++f) {
        // `counts` covers frames f - 25 to f + 25 by adding one and removing one per step, instead
        // of recounting 51 frames each time.
        const int enter = f + half, leave = f - half - 1;
        if (enter < frames && frameLabels[size_t(enter)] >= 0)
            ++counts[size_t(frameLabels[size_t(enter)])];
        if (leave >= 0 && frameLabels[size_t(leave)] >= 0)
            --counts[size_t(frameLabels[size_t(leave)])];
        // On a tie the lowest label wins. Unvoiced frames stay -1, so smoothing never adds speech.
        if (frameLabels[size_t(f)] >= 0)
            smoothed[size_t(f)] = int(std::max_element(counts.begin(), counts.end()) - counts.begin());
    }

    // Runs of one label, pauses under 0.3 s inside them bridged.
    std::vector<DiarizationSegment> segments;
    // `runEnd` is exclusive, one past the last frame of the run; a label of -1 means no run is
    // open.
    int runLabel = -1, runStart = 0, runEnd = 0;
    const auto close = [&] {
        if (runLabel >= 0)
            segments.push_back({QStringLiteral("S%1").arg(runLabel), float(runStart * kSecondsPerFrame),
                                float(runEnd * kSecondsPerFrame)});
    };
    for (int f = 0; f < frames; ++f) {
        const int label = smoothed[size_t(f)];
        if (label < 0)
            continue;
        // f - runEnd is the number of unvoiced frames since the run: with `runEnd` at 100, frame
        // 130 extends it and frame 131 starts a new segment. A different label always starts one.
        if (label == runLabel && f - runEnd <= kBridgedGapFrames) {
            runEnd = f + 1;
            continue;
        }
        close();
        runLabel = label;
        runStart = f;
        runEnd = f + 1;
    }
    // The last run has no following frame to close it.
    close();
    if (progress)
        progress(windowCount + 1, windowCount + 1);
    return segments;
}

} // namespace korvel

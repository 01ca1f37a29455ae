#pragma once
// Voice separation by signal processing, with no model files: energy-based voice
// activity, one feature vector per 1.5 s window (0.75 s apart) of the voiced audio,
// spectral clustering with the number of voices from the eigengap, and labels smoothed
// over 0.5 s. The window features are MFCC statistics; an engine with a learnt speaker
// embedding replaces `windowFeatures`.

#include "Meetings/Analysis/DiarizationEngine.h"

#include <span>

namespace korvel {

class DspDiarizationEngine : public DiarizationEngine {
public:
    static constexpr int kSampleRate = 16000;
    static constexpr int kFrameHop = 160;        // 10 ms
    static constexpr int kWindowFrames = 150;    // 1.5 s
    static constexpr int kWindowHopFrames = 75;  // 0.75 s
    static constexpr int kCoefficients = 13;     // c0 to c12
    static constexpr int kFrameValues = kCoefficients + 1; // and the log2 pitch, NaN when unvoiced
    static constexpr int kDefaultMaxSpeakers = 8;

    // The engine's entry for the diarizer: name "dsp", no files.
    static SpeakerEngineKind kind();

    std::vector<DiarizationSegment> process(const QString& audioPath, std::optional<int> maxSpeakers,
                                            const Progress& progress, const CancellationToken& token) override;

    // Cluster labels (0 based) of feature vectors by spectral clustering; the count comes
    // from the eigengap, at most `maxSpeakers`; each dimension is scaled to unit variance,
    // then by its weight (1 when not given). NaN values take the dimension's median.
    // Deterministic.
    static std::vector<int> clusterLabels(const std::vector<std::vector<double>>& features, int maxSpeakers,
                                          const std::vector<double>& weights = {});

protected:
    // Whether windowFeatures needs the window's samples (kept in memory for the whole file).
    virtual bool needsSamples() const { return false; }
    // One window's feature vector from its 16 kHz samples (empty unless needsSamples) and
    // its voiced frames, kFrameValues values each. NaN marks a value the window lacks.
    virtual std::vector<double> windowFeatures(std::span<const float> samples,
                                               const std::vector<const float*>& voicedFrames);
    // The weight of each feature dimension in the clustering.
    virtual std::vector<double> featureWeights() const;
};

} // namespace korvel

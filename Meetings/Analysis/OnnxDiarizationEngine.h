#pragma once
// Voice separation with a learnt speaker embedding: the signal-processing engine's voice
// activity, windows, clustering and smoothing, with each 1.5 s window described by an
// ONNX network's output in place of the MFCC statistics. The network takes the window's
// 24,000 samples at 16 kHz (shorter windows padded with silence) as one [1, 24000] input.

#include "Meetings/Analysis/DspDiarizationEngine.h"

#include <memory>

namespace korvel {

class OnnxNetwork;

class OnnxDiarizationEngine : public DspDiarizationEngine {
public:
    static constexpr int kInputSamples = kWindowFrames * kFrameHop;

    // The network's file name in the model folder: "speaker-embedding.onnx".
    static QString networkFileName();
    // The engine's entry for the diarizer: name "onnx", the revision and the one file row.
    static SpeakerEngineKind kind(QString revision, std::int64_t size, QByteArray sha256);

    // Loads the network from the folder; throws KorvelError when it cannot.
    explicit OnnxDiarizationEngine(const QString& modelDirectory);
    ~OnnxDiarizationEngine() override;

protected:
    bool needsSamples() const override { return true; }
    std::vector<double> windowFeatures(std::span<const float> samples,
                                       const std::vector<const float*>& voicedFrames) override;
    std::vector<double> featureWeights() const override { return {}; }

private:
    std::unique_ptr<OnnxNetwork> m_network;
};

} // namespace korvel

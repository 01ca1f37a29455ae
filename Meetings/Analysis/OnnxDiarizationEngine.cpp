/*
 * Supplies the network-specific parts of the signal-processing engine it derives from: a
 * description of the model file, a factory, and window features computed by running the network on
 * raw samples.
 */
#include "Meetings/Analysis/OnnxDiarizationEngine.h"

#include "Platform/NeuralNetwork/OnnxNetwork.h"

#include <QDir>

namespace korvel {

QString OnnxDiarizationEngine::networkFileName() { return QStringLiteral("speaker-embedding.onnx"); }

SpeakerEngineKind OnnxDiarizationEngine::kind(QString revision, std::int64_t size, QByteArray sha256)
{
    // The factory receives the model folder only when an engine is made, so building this entry
    // loads no network.
    return {QStringLiteral("onnx"), std::move(revision), {{networkFileName(), size, std::move(sha256)}},
            [](const QString& directory) { return std::make_unique<OnnxDiarizationEngine>(directory); }};
}

OnnxDiarizationEngine::OnnxDiarizationEngine(const QString& modelDirectory)
    : m_network(std::make_unique<OnnxNetwork>(QDir(modelDirectory).filePath(networkFileName())))
{
}

OnnxDiarizationEngine::~OnnxDiarizationEngine() = default;

std::vector<double> OnnxDiarizationEngine::windowFeatures(std::span<const float> samples,
                                                          const std::vector<const float*>&)
{
    // The buffer starts as zeros and has a fixed length: 16,000 samples leave the last 8,000
    // silent, and samples beyond 24,000 are ignored.
    std::vector<float> input(size_t(kInputSamples), 0.0f);
    std::copy_n(samples.begin(), std::min(samples.size(), input.size()), input.begin());
    const std::vector<float> embedding = m_network->run(input);
    return std::vector<double>(embedding.begin(), embedding.end());
}

} // namespace korvel

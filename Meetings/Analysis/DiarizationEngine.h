#pragma once
// A voice-separation engine: it turns an audio file into segments, each labelled with a
// voice, and names the model files it needs (none for the signal-processing engine).

#include "Core/Cancellation.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace korvel {

struct DiarizationSegment {
    QString label;
    float start = 0; // seconds
    float end = 0;
};

class DiarizationEngine {
public:
    // Units done and units in total; the total may be 0.
    using Progress = std::function<void(std::int64_t done, std::int64_t total)>;

    virtual ~DiarizationEngine() = default;
    // The segments of the file in any order; `maxSpeakers`, when given, caps the number of
    // voices. Throws when the audio cannot be read; Cancelled when `token` is cancelled.
    virtual std::vector<DiarizationSegment> process(const QString& audioPath, std::optional<int> maxSpeakers,
                                                    const Progress& progress, const CancellationToken& token) = 0;
};

// One model file an engine needs: its path in the model folder ("/" between levels), its
// length in bytes and its SHA-256 as 64 lowercase hexadecimal digits.
struct SpeakerModelFile {
    QString name;
    std::int64_t size = 0;
    QByteArray sha256;
};

// An engine as the diarizer sees it: its name and model revision (which name its folder),
// its files, and how to load it from a folder holding them (throws when that fails).
struct SpeakerEngineKind {
    using Loader = std::function<std::unique_ptr<DiarizationEngine>(const QString& modelDirectory)>;

    QString name;
    QString revision;
    std::vector<SpeakerModelFile> files;
    Loader load;
};

} // namespace korvel

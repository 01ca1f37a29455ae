#pragma once
// What the recorder's benches share: a clip's transcript and a library of transcribed clips.

#include "Core/Uuid.h"
#include "Modules/Recorder/RecorderTranscriptFiles.h"
#include "Platform/AacAudio/AacFileWriter.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cmath>
#include <vector>

namespace korvel::bench {

// About five minutes of speech: 750 words.
inline QString recorderBenchTranscript(int seed)
{
    static const QStringList words = QStringLiteral(
        "budget review quarterly plan team launch customer feedback design meeting notes follow schedule "
        "product market release roadmap hiring travel invoice contract summary")
                                         .split(QLatin1Char(' '));
    QStringList text;
    for (int i = 0; i < 750; ++i)
        text << words[(i * 7 + seed) % words.size()];
    return text.join(QLatin1Char(' '));
}

// `clips` copies of one tone of `clipSeconds`, each with its transcript, in `home`'s
// Recordings folder, with the history database under `home`; returns the folder.
inline QString makeRecorderBenchLibrary(const QTemporaryDir& home, int clips, int clipSeconds)
{
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    const QString folder = home.filePath(QStringLiteral("Recordings"));
    QDir().mkpath(folder);
    const QString model = home.filePath(QStringLiteral("model.m4a"));
    {
        AacFileWriter writer(model);
        std::vector<float> samples(std::size_t(AacFileWriter::kSampleRate) * std::size_t(clipSeconds));
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.3f * float(std::sin(double(i) * 0.06));
        writer.write(samples.data(), samples.size());
        writer.finish();
    }
    for (int i = 0; i < clips; ++i) {
        const QString path = folder + QLatin1Char('/') + newUuidString() + QStringLiteral(".m4a");
        QFile::copy(model, path);
        writeRecorderTranscript({recorderBenchTranscript(i), std::nullopt}, path);
    }
    return folder;
}

} // namespace korvel::bench

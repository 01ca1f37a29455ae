#pragma once
// Speech tracks for benchmarks: flite's voices taking turns, put together with sox.

#include "Platform/AudioFile/AudioFile.h"
#include "bench/BenchProcess.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <vector>

namespace korvel::bench {

inline const char* const kSentences[] = {
    "Good morning everyone, let us look at the budget for the next quarter.",
    "I think the marketing numbers are a little higher than we planned.",
    "Could you send the updated figures to the whole team by Friday afternoon?",
    "Yes, and we should also talk about hiring two more engineers this spring.",
    "The customer survey came back and most people liked the new design.",
    "Then we can ship the release at the end of the month as planned.",
};

struct Turn {
    int voice;
    double start, end;
};

inline double durationOf(const QString& path)
{
    int status = 0;
    const auto reader = AudioFileReader::open(path, status);
    return reader ? double(reader->frameCount()) / reader->settings().sampleRate : 0;
}

// A 48 kHz float CAF of the voices taking turns, 0.6 s apart; `turns` gets who speaks when.
// The turns of a voice in `silentVoices` are silence of the same length, as one track of a
// meeting holds silence while someone on the other speaks.
inline QString makeTrack(const QTemporaryDir& dir, const QString& name, const QStringList& voices, int turnCount,
                  std::vector<Turn>& turns, const std::vector<int>& silentVoices = {})
{
    QStringList parts;
    double elapsed = 0;
    for (int i = 0; i < turnCount; ++i) {
        const int voice = i % int(voices.size());
        const QString spoken = dir.filePath(QStringLiteral("%1-%2-v.wav").arg(name).arg(i));
        const QString part = dir.filePath(QStringLiteral("%1-%2.wav").arg(name).arg(i));
        QStringList conversion{spoken, "-r", "48000", "-c", "1", part, "pad", "0.6", "0"};
        if (std::find(silentVoices.begin(), silentVoices.end(), voice) != silentVoices.end())
            conversion << "vol" << "0";
        if (!run(QStringLiteral("flite"), {QStringLiteral("-voice"), voices[voice], QStringLiteral("-t"),
                                           QString::fromLatin1(kSentences[i % 6]), QStringLiteral("-o"), spoken})
            || !run(QStringLiteral("sox"), conversion))
            return {};
        const double length = durationOf(spoken);
        turns.push_back({voice, elapsed + 0.6, elapsed + 0.6 + length});
        elapsed += 0.6 + length;
        parts.append(part);
    }
    const QString path = dir.filePath(name + QStringLiteral(".caf"));
    if (!run(QStringLiteral("sox"), parts + QStringList{QStringLiteral("-e"), QStringLiteral("floating-point"),
                                                        QStringLiteral("-b"), QStringLiteral("32"),
                                                        QStringLiteral("-t"), QStringLiteral("caf"), path}))
        return {};
    return path;
}

// `track` repeated to at least `seconds` long, written beside it as `name`; empty on failure.
inline QString repeatedTrack(const QTemporaryDir& dir, const QString& track, const QString& name, double seconds)
{
    const double once = durationOf(track);
    const QString path = dir.filePath(name + QStringLiteral(".caf"));
    if (once <= 0 || !run(QStringLiteral("sox"), {track, path, QStringLiteral("repeat"),
                                                   QString::number(int(std::ceil(seconds / once)) - 1)}))
        return {};
    return path;
}

struct MeetingTracks {
    QString microphone;
    QString system;
};

// A meeting's two tracks of at least `seconds`, named after `name`: the user on the microphone,
// two other voices on the system track, one turn in three the user's, each track silent while
// the other side speaks. Empty paths when flite or sox failed.
inline MeetingTracks turnTakingMeeting(const QTemporaryDir& dir, const QString& name, double seconds)
{
    const QStringList voices{QStringLiteral("slt"), QStringLiteral("awb"), QStringLiteral("rms")};
    std::vector<Turn> userTurns, otherTurns;
    const QString user = makeTrack(dir, name + QStringLiteral("-user"), voices, 18, userTurns, {1, 2});
    const QString others = makeTrack(dir, name + QStringLiteral("-others"), voices, 18, otherTurns, {0});
    if (user.isEmpty() || others.isEmpty())
        return {};
    return {repeatedTrack(dir, user, name + QStringLiteral("-microphone"), seconds),
            repeatedTrack(dir, others, name + QStringLiteral("-system"), seconds)};
}

} // namespace korvel::bench

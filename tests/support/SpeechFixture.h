#pragma once
// Speech tracks made at test time: flite's voices, put together with sox.

#include <QList>
#include <QString>

#include <utility>

namespace korvel::test {

// A sentence spoken after `silenceBefore` seconds of digital silence.
struct SpokenPiece {
    double silenceBefore = 0;
    QString sentence;
    QString voice = QStringLiteral("slt"); // a flite voice: slt, awb, rms, kal
};

// Writes a 48 kHz 32-bit float CAF file of the pieces followed by `silenceAfter` seconds;
// `channels` copies of the voice. Fails the test (and returns an empty path) when flite
// or sox fails. `spokenRanges`, when given, receives each piece's start and end seconds.
QString makeSpeechTrack(const QString& directory, const QString& name, const QList<SpokenPiece>& pieces,
                        double silenceAfter = 1.0, int channels = 1,
                        QList<std::pair<double, double>>* spokenRanges = nullptr);

// A CAF file of `seconds` of digital silence (none at all for 0).
QString makeSilentTrack(const QString& directory, const QString& name, double seconds);

// Runs a program; true when it exits with 0. Its error output goes to the test log.
bool runTool(const QString& program, const QStringList& arguments);

} // namespace korvel::test

#pragma once
// Speech tracks made at test time: flite's slt voice, put together with sox.

#include <QList>
#include <QString>

namespace korvel::test {

// A sentence spoken after `silenceBefore` seconds of digital silence.
struct SpokenPiece {
    double silenceBefore = 0;
    QString sentence;
};

// Writes a 48 kHz 32-bit float CAF file of the pieces followed by `silenceAfter` seconds;
// `channels` copies of the voice. Fails the test (and returns an empty path) when flite
// or sox fails.
QString makeSpeechTrack(const QString& directory, const QString& name, const QList<SpokenPiece>& pieces,
                        double silenceAfter = 1.0, int channels = 1);

// A CAF file of `seconds` of digital silence (none at all for 0).
QString makeSilentTrack(const QString& directory, const QString& name, double seconds);

// Runs a program; true when it exits with 0. Its error output goes to the test log.
bool runTool(const QString& program, const QStringList& arguments);

} // namespace korvel::test

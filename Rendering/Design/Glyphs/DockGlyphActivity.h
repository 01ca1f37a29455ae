#pragma once
// The live glyph of one module on the rail: a countdown to the next event, a recording
// timer, a stop countdown, a detected call, a playing track, a count badge, or nothing.

#include <QMetaType>
#include <QObject>
#include <QString>

namespace korvel {

class DockGlyphActivity {
    Q_GADGET
    Q_PROPERTY(Kind kind MEMBER kind)
    Q_PROPERTY(int secondsRemaining MEMBER secondsRemaining)
    Q_PROPERTY(double progress MEMBER progress)
    Q_PROPERTY(Phase phase MEMBER phase)
    Q_PROPERTY(int elapsed MEMBER elapsed)
    Q_PROPERTY(bool isPaused MEMBER isPaused)
    Q_PROPERTY(QString appName MEMBER appName)
    Q_PROPERTY(bool isPlaying MEMBER isPlaying)
    Q_PROPERTY(int count MEMBER count)
public:
    enum class Kind { calendar, recording, stopCountdown, callDetected, media, count, idle };
    Q_ENUM(Kind)
    // `countdown` while an event's announcement is emphasised, `calendar` otherwise.
    enum class Phase { countdown, calendar };
    Q_ENUM(Phase)

    Kind kind = Kind::idle;
    // calendar, stopCountdown: whole seconds left, rounded up.
    int secondsRemaining = 0;
    // calendar: the part of the heads-up window still remaining, over 0 up to 1.
    double progress = 0;
    Phase phase = Phase::countdown;
    // recording, media: whole seconds recorded or played.
    int elapsed = 0;
    bool isPaused = false;
    QString appName;
    bool isPlaying = false;
    int count = 0;

    static DockGlyphActivity calendar(int secondsRemaining, double progress, Phase phase)
    {
        DockGlyphActivity glyph(Kind::calendar);
        glyph.secondsRemaining = secondsRemaining;
        glyph.progress = progress;
        glyph.phase = phase;
        return glyph;
    }
    static DockGlyphActivity recording(int elapsed, bool isPaused)
    {
        DockGlyphActivity glyph(Kind::recording);
        glyph.elapsed = elapsed;
        glyph.isPaused = isPaused;
        return glyph;
    }
    static DockGlyphActivity stopCountdown(int secondsRemaining)
    {
        DockGlyphActivity glyph(Kind::stopCountdown);
        glyph.secondsRemaining = secondsRemaining;
        return glyph;
    }
    static DockGlyphActivity callDetected(const QString& appName)
    {
        DockGlyphActivity glyph(Kind::callDetected);
        glyph.appName = appName;
        return glyph;
    }
    static DockGlyphActivity media(bool isPlaying, int elapsed)
    {
        DockGlyphActivity glyph(Kind::media);
        glyph.isPlaying = isPlaying;
        glyph.elapsed = elapsed;
        return glyph;
    }
    static DockGlyphActivity badge(int count)
    {
        DockGlyphActivity glyph(Kind::count);
        glyph.count = count;
        return glyph;
    }
    static DockGlyphActivity idle() { return DockGlyphActivity(); }

    DockGlyphActivity() = default;
    // Same kind and equal payloads; the fields a kind does not use keep their defaults.
    bool operator==(const DockGlyphActivity&) const = default;

private:
    explicit DockGlyphActivity(Kind k) : kind(k) {}
};

} // namespace korvel

Q_DECLARE_METATYPE(korvel::DockGlyphActivity)

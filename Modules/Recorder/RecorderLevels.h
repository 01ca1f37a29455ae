#pragma once
// The pure rules of the recorder's display: the level of one meter reading and durations
// as text.

#include <QString>

namespace korvel {

inline constexpr double kRecorderRestingLevel = 0.08;
inline constexpr int kRecorderLevelCount = 32;

// A meter reading (average and peak in dBFS) as a level in 0.08 ... 1.
double recorderMeterLevel(float average, float peak);

// Whole seconds (floor, at least 0) as "%02d:%02d" of minutes and seconds; minutes are not
// capped ("100:05"). A non-finite input reads as 0.
QString recorderDurationText(double seconds);

} // namespace korvel

#pragma once
// The colour of a speaker, the same on every view of a meeting: the user light grey, the
// other speakers a seven-colour palette by their position among the meeting's speakers.

#include "Meetings/Model/MeetingSpeaker.h"

#include <QColor>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace korvel {

inline constexpr int kMeetingSpeakerPaletteSize = 7;

const std::array<QColor, kMeetingSpeakerPaletteSize>& meetingSpeakerPalette();

// The palette entry of a speaker other than "you": its position among the other speakers,
// else the number after "speaker-" in its id (0 for no number, magnitude for a negative
// one, 0 for one that does not fit 64 bits), modulo the palette size.
int meetingSpeakerPaletteIndex(const QString& speakerID, const QList<MeetingSpeaker>& speakers);

// No id: the secondary text colour faded; "you": light grey; else the palette entry.
QColor meetingSpeakerColor(const std::optional<QString>& speakerID, const QList<MeetingSpeaker>& speakers);

} // namespace korvel

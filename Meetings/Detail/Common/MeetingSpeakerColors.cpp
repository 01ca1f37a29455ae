#include "Meetings/Detail/Common/MeetingSpeakerColors.h"

#include "Rendering/Design/Tokens/DockColors.h"

#include <charconv>
#include <cstdint>

namespace korvel {

const std::array<QColor, kMeetingSpeakerPaletteSize>& meetingSpeakerPalette()
{
    static const std::array<QColor, kMeetingSpeakerPaletteSize> palette{
        Color::dockBlue(), Color::dockLavender(), Color::dockYellow(), Color::dockMint(), Color::dockCoral(),
        QColor::fromRgbF(0.95f, 0.56f, 0.76f), QColor::fromRgbF(0.45f, 0.82f, 0.90f)};
    return palette;
}

namespace {

// The decimal integer that remains of the id without "speaker-"; 0 when it is none or
// does not fit.
std::int64_t speakerNumber(const QString& speakerID)
{
    QString rest = speakerID;
    rest.remove(kMeetingSpeakerIDPrefix);
    const QByteArray digits = rest.toLatin1();
    const char* begin = digits.constData();
    const char* end = begin + digits.size();
    // from_chars reads a minus sign only; a plus sign is skipped here, once.
    if (begin != end && *begin == '+' && (end - begin < 2 || begin[1] != '-'))
        ++begin;
    std::int64_t number = 0;
    const auto [stop, error] = std::from_chars(begin, end, number);
    if (error != std::errc() || stop != end)
        return 0;
    return number;
}

} // namespace

int meetingSpeakerPaletteIndex(const QString& speakerID, const QList<MeetingSpeaker>& speakers)
{
    int position = 0;
    for (const MeetingSpeaker& speaker : speakers) {
        if (speaker.id == kMeetingYouSpeakerID)
            continue;
        if (speaker.id == speakerID)
            return position % kMeetingSpeakerPaletteSize;
        ++position;
    }
    const std::int64_t number = speakerNumber(speakerID);
    // The magnitude, taken without negating: -2^63 has none in 64 bits.
    const std::int64_t remainder = number % kMeetingSpeakerPaletteSize;
    return int(remainder < 0 ? -remainder : remainder);
}

QColor meetingSpeakerColor(const std::optional<QString>& speakerID, const QList<MeetingSpeaker>& speakers)
{
    if (!speakerID) {
        QColor faded = Color::dockSecondary();
        faded.setAlphaF(0.4f);
        return faded;
    }
    if (*speakerID == kMeetingYouSpeakerID)
        return QColor::fromRgbF(0.82f, 0.82f, 0.82f);
    return meetingSpeakerPalette()[std::size_t(meetingSpeakerPaletteIndex(*speakerID, speakers))];
}

} // namespace korvel

/*
 * Builds the short texts of the media view from plain values and keeps no state. The wording goes
 * through Qt's translation lookup, while the time digits and the symbol names are fixed strings
 * that no translation changes.
 */
#include "Modules/Media/MediaViewRules.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdint>

namespace korvel {

namespace {
QString translated(const char* text, const char* comment = nullptr)
{
    return QCoreApplication::translate("MediaModuleView", text, comment);
}
} // namespace

QString MediaViewRules::formatTime(double seconds)
{
    // 2^63: from here on a whole second count no longer fits a 64-bit integer.
    constexpr double limit = 9223372036854775808.0;
    // Tested before the conversion, because casting a double that doesn't fit the integer type is
    // undefined behaviour. NaN and infinity stop at the first test, zero and negative values at
    // the second.
    if (!std::isfinite(seconds) || !(seconds > 0) || std::floor(seconds) >= limit)
        return QStringLiteral("0:00");
    const auto whole = std::int64_t(std::floor(seconds));
    // 65.9 seconds were cut to 65 above; 65 / 60 gives 1 and 65 % 60 gives 5, padded to two
    // digits, so the label reads "1:05".
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString MediaViewRules::sourceLabel(const QString& sourceName)
{
    return sourceName.isEmpty() ? translated("NOW PLAYING", "Source label when the playing application is unknown")
                                : sourceName.toUpper();
}

QString MediaViewRules::headline(bool isPlaying)
{
    return isPlaying ? translated("Playing, out of view.", "Something plays but reports no title")
                     : translated("Ready when you are.", "Nothing plays");
}

QString MediaViewRules::playPauseLabel(bool isPlaying)
{
    return isPlaying ? translated("Pause") : translated("Play");
}

QString MediaViewRules::playPauseSymbol(bool isPlaying)
{
    return isPlaying ? QStringLiteral("pause.fill") : QStringLiteral("play.fill");
}

QString MediaViewRules::scrubberLabel() { return translated("Playback position"); }
QString MediaViewRules::previousLabel() { return translated("Previous track"); }
QString MediaViewRules::nextLabel() { return translated("Next track"); }
QString MediaViewRules::retryLabel() { return translated("Retry", "Starts the spectrum again"); }

} // namespace korvel

#include "moc_MediaViewRules.cpp"

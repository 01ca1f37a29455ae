/*
 * Builds the short texts shown for a meeting: its fallback title, its duration and its status. The
 * title and the statuses go through Qt's translation under the context "MeetingTexts", while
 * durations are put together from digits alone and look the same in each language.
 */
#include "Meetings/Model/MeetingTexts.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace korvel {

QString untitledMeetingTitle()
{
    return QCoreApplication::translate("MeetingTexts", "Meeting", "Title for a meeting without a name");
}

QString meetingDurationText(double seconds)
{
    // Beyond any meeting's length and far below 2^63: the conversion below stays defined.
    constexpr double kLongest = 1e15;
    // Infinity would pass the test for > 0 and be clamped to the limit, so isfinite sends it to 0
    // first. 59.9 becomes 59.
    const qint64 whole = std::isfinite(seconds) && seconds > 0 ? qint64(std::trunc(std::min(seconds, kLongest))) : 0;
    const auto twoDigits = [](qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    if (whole < 3600)
        return QString::number(whole / 60) + QLatin1Char(':') + twoDigits(whole % 60);
    // 3723 seconds give 3723 / 3600 = 1, 62 % 60 = 2 and 3723 % 60 = 3, so "1:02:03".
    return QString::number(whole / 3600) + QLatin1Char(':') + twoDigits(whole / 60 % 60) + QLatin1Char(':')
        + twoDigits(whole % 60);
}

QString meetingStatusText(MeetingStatus status)
{
    // The helper passes a variable to translate, which Qt's string extraction cannot read;
    // QT_TRANSLATE_NOOP marks each literal for it. "Recording" calls translate directly because it
    // also carries a disambiguation, which is part of the lookup.
    const auto text = [](const char* source) { return QCoreApplication::translate("MeetingTexts", source); };
    switch (status) {
    case MeetingStatus::recording:
        return QCoreApplication::translate("MeetingTexts", "Recording", "Meeting status");
    case MeetingStatus::recorded:
        return text(QT_TRANSLATE_NOOP("MeetingTexts", "Waiting for analysis"));
    case MeetingStatus::interrupted:
        return text(QT_TRANSLATE_NOOP("MeetingTexts", "Recording recovered"));
    case MeetingStatus::transcribing:
        return text(QT_TRANSLATE_NOOP("MeetingTexts", "Transcribing on this computer…"));
    case MeetingStatus::identifyingSpeakers:
        return text(QT_TRANSLATE_NOOP("MeetingTexts", "Separating speakers…"));
    case MeetingStatus::summarizing:
        return text(QT_TRANSLATE_NOOP("MeetingTexts", "Preparing meeting notes…"));
    case MeetingStatus::ready:
        return text(QT_TRANSLATE_NOOP("MeetingTexts", "Meeting notes ready"));
    case MeetingStatus::needsSpeakerModel:
        return text(QT_TRANSLATE_NOOP("MeetingTexts", "Waiting for meeting models"));
    case MeetingStatus::failed:
        return text(QT_TRANSLATE_NOOP("MeetingTexts", "Meeting notes need attention"));
    }
    // Reached only by a value outside the listed cases. With no default label, a compiler can warn
    // when a new status lacks its text.
    return {};
}

} // namespace korvel

/*
 * Supplies the activity settings page with its rows, slider ranges, texts and separator rules. The
 * functions keep no state: the caller passes in the catalogue, policies and values and gets plain
 * data back. Slider values are meant to pass through snapped() for their range and step, and
 * number texts come from the shared settings format.
 */
#include "Settings/Pages/ActivityPageRules.h"

#include "Settings/KorvelSettingsFormat.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cmath>

namespace korvel::settings_activity {

namespace {
// Free functions have no class context of their own, so the texts are looked up under this fixed
// one; Qt returns the source text when no translation is found.
QString tr(const char* text, const char* comment = nullptr)
{
    return QCoreApplication::translate("KorvelSettingsView", text, comment);
}
} // namespace

bool isPeekCapable(const QString& moduleID)
{
    static const std::array ids{QStringLiteral("calendar"), QStringLiteral("recorder"),  QStringLiteral("media"),
                                QStringLiteral("files"),    QStringLiteral("clipboard"), QStringLiteral("reminders")};
    return std::find(ids.begin(), ids.end(), moduleID) != ids.end();
}

std::vector<PeekRow> peekRows(const std::vector<KorvletDescriptor>& orderedCatalog,
                              const std::map<QString, PeekPolicy>& policies)
{
    std::vector<PeekRow> rows;
    for (const KorvletDescriptor& module : orderedCatalog) {
        if (!isPeekCapable(module.id))
            continue;
        const auto found = policies.find(module.id);
        // A module without a stored policy counts as brief. The rows keep the order of the
        // catalogue passed in.
        rows.push_back({module, found == policies.end() ? PeekPolicy::brief : found->second, true});
    }
    // back() needs at least one row, and the last row has nothing below it to separate.
    if (!rows.empty())
        rows.back().hasSeparator = false;
    return rows;
}

QString peekRowTooltip()
{
    return tr("Off hides activity. Briefly fades after the peek duration. While active stays until the activity "
              "ends or you open the Korvlet.");
}

QString peekMenuLabel(const QString& moduleTitle)
{
    //: Accessibility label of a module's peek menu; %1 is the module's name
    return tr("%1 peek").arg(moduleTitle);
}

std::vector<SliderConfiguration> timingSliders()
{
    // Fetched on each call with the other texts, so the list follows the translation installed at
    // that moment.
    const QString seconds = settings_format::secondsUnit();
    return {
        {QStringLiteral("peekDuration"), tr("Brief peek"), 2, 15, 1, seconds, 0,
         tr("How long a brief activity remains visible")},
        {QStringLiteral("calendarLeadMinutes"), tr("Meeting heads-up"), 1, 30, 1,
         tr("min", "Abbreviation for minutes, shown after a number"), 0,
         tr("Show a calendar peek before the meeting starts")},
        {QStringLiteral("playbackQualificationDelay"), tr("Playback delay"), 0, 10, 0.5, seconds, 1,
         tr("Require continuous playback for this long before showing a peek")},
    };
}

double snapped(const SliderConfiguration& slider, double value)
{
    // NaN and both infinities give the minimum, before they can reach the rounding.
    if (!std::isfinite(value))
        return slider.minimum;
    // Steps count from the minimum, not from zero. For a range of 0 to 10 in steps of 0.5, 3.3 is
    // 6.6 steps, rounds to 7 and gives 3.5.
    const double steps = std::round((std::clamp(value, slider.minimum, slider.maximum) - slider.minimum) / slider.step);
    // Rounding up can pass the maximum when the range is not a whole number of steps.
    return std::min(slider.maximum, slider.minimum + steps * slider.step);
}

QString readoutText(double value, int fractionalDigits, const QString& unit)
{
    const QString number = settings_format::valueText(value, fractionalDigits);
    return unit == u"%" ? number + unit : number + u' ' + unit;
}

KeyboardSeparators keyboardSeparators(bool clipboard, bool meetingSearch, bool markMoment)
{
    // With a single flag set both results are false, since there is nothing to separate.
    return {meetingSearch && clipboard, markMoment && (clipboard || meetingSearch)};
}

} // namespace korvel::settings_activity

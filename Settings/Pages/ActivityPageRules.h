#pragma once
// What the Activity page lists: one peek row per module that can show activity beside the
// rail, the three timing sliders with their ranges and read-outs, and where the hot-key
// rows of the Keyboard group take a separator.

#include "Shared/Catalog/KorvletDescriptor.h"
#include "Shared/Preferences/PreferenceEnums.h"

#include <QString>

#include <map>
#include <vector>

namespace korvel::settings_activity {

// The modules that can peek out beside the rail; the calculator and the notes cannot.
bool isPeekCapable(const QString& moduleID);

struct PeekRow {
    KorvletDescriptor module;
    // The module's entry; brief when it has none.
    PeekPolicy policy = PeekPolicy::brief;
    // Every row but the last has a separator below it.
    bool hasSeparator = false;
};
// The peek-capable modules of `orderedCatalog`, in its order.
std::vector<PeekRow> peekRows(const std::vector<KorvletDescriptor>& orderedCatalog,
                              const std::map<QString, PeekPolicy>& policies);
QString peekRowTooltip();
// The menu's hidden label: the module's title followed by " peek".
QString peekMenuLabel(const QString& moduleTitle);

struct SliderConfiguration {
    QString field; // the preferences field the slider writes
    QString title;
    double minimum = 0;
    double maximum = 1;
    double step = 1;
    QString unit;
    int fractionalDigits = 0;
    QString tooltip;
};
// "Brief peek", "Meeting heads-up" and "Playback delay", in page order.
std::vector<SliderConfiguration> timingSliders();
// `value` inside the slider's range, on its nearest step.
double snapped(const SliderConfiguration& slider, double value);
// The read-out as it reads: the number with the slider's digits, then the unit ("2.5 sec",
// "46%": no gap before a percent sign).
QString readoutText(double value, int fractionalDigits, const QString& unit);

// Which hot-key rows open with a separator, given which rows the host passed.
struct KeyboardSeparators {
    bool beforeMeetingSearch = false;
    bool beforeMarkMoment = false;
};
KeyboardSeparators keyboardSeparators(bool clipboard, bool meetingSearch, bool markMoment);

} // namespace korvel::settings_activity

#pragma once
// What the Feedback page shows: one row per haptic action with its tooltip and preview
// title, the switch binding on the set of haptic actions, and the volume read-out.

#include "Shared/Preferences/PreferenceEnums.h"

#include <QString>

#include <set>
#include <vector>

namespace korvel::settings_feedback {

struct HapticRow {
    HapticAction action;
    QString title;
    QString detail; // the row's tooltip
    QString previewTitle;
};
// The four actions in the order reveal, stretch threshold, pin, unpin.
std::vector<HapticRow> hapticRows();
QString hapticDetail(HapticAction action);
QString previewTitle(HapticAction action);

// `haptics` with `action` switched on or off; the other actions as they were.
std::set<HapticAction> withHaptic(std::set<HapticAction> haptics, HapticAction action, bool on);

// The read-out beside the volume slider: percent of the stored 0…1 volume.
double volumePercent(double volume);

} // namespace korvel::settings_feedback

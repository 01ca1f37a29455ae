/*
 * Builds the haptic rows and the small value changes behind the page's controls. hapticRows()
 * walks the actions and joins each with the texts that hapticDetail() and previewTitle() choose
 * for it. withHaptic() and volumePercent() work on their arguments alone and store nothing, so the
 * caller has to write the result back.
 */
#include "Settings/Pages/FeedbackPageRules.h"

#include <QCoreApplication>

namespace korvel::settings_feedback {

namespace {
QString tr(const char* text, const char* comment = nullptr)
{
    // The comment is part of Qt's translation lookup, so changing one detaches its existing
    // translations.
    return QCoreApplication::translate("KorvelSettingsView", text, comment);
}
} // namespace

std::vector<HapticRow> hapticRows()
{
    std::vector<HapticRow> rows;
    for (const HapticAction action : allCases<HapticAction>())
        rows.push_back({action, title(action), hapticDetail(action), previewTitle(action)});
    return rows;
}

QString hapticDetail(HapticAction action)
{
    switch (action) {
    case HapticAction::reveal: return tr("When Korvel opens from the edge. Requires a haptic trackpad.");
    case HapticAction::stretchThreshold: return tr("When a pull reaches the pin or unpin point");
    case HapticAction::pin: return tr("When Korvel stays in place");
    // Leaves the switch for the return below, which gives every path a result.
    case HapticAction::unpin: break;
    }
    return tr("When Korvel returns to the edge");
}

QString previewTitle(HapticAction action)
{
    switch (action) {
    case HapticAction::reveal: return tr("Preview reveal", "Plays the haptic for the rail opening");
    case HapticAction::stretchThreshold:
        return tr("Preview stretch threshold", "Plays the haptic for a pull reaching the pin point");
    case HapticAction::pin: return tr("Preview pin", "Plays the haptic for pinning the rail");
    case HapticAction::unpin: break;
    }
    return tr("Preview unpin", "Plays the haptic for unpinning the rail");
}

std::set<HapticAction> withHaptic(std::set<HapticAction> haptics, HapticAction action, bool on)
{
    // Inserting a present action or erasing an absent one leaves the set as it was.
    if (on)
        haptics.insert(action);
    else
        haptics.erase(action);
    return haptics;
}

// 0.46 gives 46; nothing is rounded or clamped here.
double volumePercent(double volume) { return volume * 100; }

} // namespace korvel::settings_feedback

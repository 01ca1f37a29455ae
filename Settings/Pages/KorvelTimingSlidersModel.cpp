/*
 * Copies the slider configurations of timingSliders() into a keyed list model when it is
 * constructed. The views take titles, ranges and steps from these rows, while
 * KorvelSettingsPageRules::snapped() reads the same configurations, so both work with the same
 * limits.
 */
#include "Settings/Pages/KorvelTimingSlidersModel.h"

#include "Settings/Pages/ActivityPageRules.h"

namespace korvel {

KorvelTimingSlidersModel::KorvelTimingSlidersModel(QObject* parent)
    : KeyedMapListModel("field", {"field", "title", "minimum", "maximum", "step", "unit", "fractionalDigits", "tooltip"},
                        parent)
{
    std::vector<QVariantMap> rows;
    // Each key has to match a role name in the list above; a new slider property needs an entry in
    // both.
    for (const auto& slider : settings_activity::timingSliders())
        rows.push_back({{QStringLiteral("field"), slider.field},
                        {QStringLiteral("title"), slider.title},
                        {QStringLiteral("minimum"), slider.minimum},
                        {QStringLiteral("maximum"), slider.maximum},
                        {QStringLiteral("step"), slider.step},
                        {QStringLiteral("unit"), slider.unit},
                        {QStringLiteral("fractionalDigits"), slider.fractionalDigits},
                        {QStringLiteral("tooltip"), slider.tooltip}});
    setRows(std::move(rows));
}

} // namespace korvel

#include "moc_KorvelTimingSlidersModel.cpp"

/*
 * Turns the rows that hapticRows() builds into a keyed list model, once, in the constructor.
 */
#include "Settings/Pages/KorvelHapticRowsModel.h"

#include "Core/RawEnum.h"
#include "Settings/Pages/FeedbackPageRules.h"

namespace korvel {

KorvelHapticRowsModel::KorvelHapticRowsModel(QObject* parent)
    : KeyedMapListModel("action", {"action", "title", "detail", "previewTitle"}, parent)
{
    std::vector<QVariantMap> rows;
    // The keys repeat the role names handed to the base class above, so a renamed or added role
    // has to change in both places.
    for (const auto& row : settings_feedback::hapticRows())
        rows.push_back({{QStringLiteral("action"), rawString(row.action)},
                        {QStringLiteral("title"), row.title},
                        {QStringLiteral("detail"), row.detail},
                        {QStringLiteral("previewTitle"), row.previewTitle}});
    setRows(std::move(rows));
}

} // namespace korvel

#include "moc_KorvelHapticRowsModel.cpp"

/*
 * Answers a view's reads of one card row: the title alone for Qt's display role, or the whole card
 * in one map for ToolRole.
 */
#include "Onboarding/KorvelOnboardingCardsModel.h"

#include "Onboarding/KorvelOnboardingPageRules.h"

namespace korvel {

QVariant KorvelOnboardingCardsModel::data(const QModelIndex& index, int role) const
{
    const KorvletDescriptor* row = rowAt(index);
    // When rowAt finds no row, the answer is an invalid QVariant, the same as for a role not
    // handled below.
    if (!row)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return row->title;
    case ToolRole:
        return QVariantMap{{QStringLiteral("id"), row->id},
                           {QStringLiteral("title"), row->title},
                           {QStringLiteral("description"), onboarding_pages::toolDescription(row->id, row->detail)},
                           {QStringLiteral("symbol"), row->symbol},
                           {QStringLiteral("accent"), row->accent}};
    }
    return {};
}

} // namespace korvel

#include "moc_KorvelOnboardingCardsModel.cpp"

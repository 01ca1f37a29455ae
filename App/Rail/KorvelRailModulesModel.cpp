/*
 * Serves each module row to views: the title as display text, the whole module under ModuleRole,
 * and otherwise an invalid QVariant.
 */
#include "App/Rail/KorvelRailModulesModel.h"

namespace korvel {

QVariant KorvelRailModulesModel::data(const QModelIndex& index, int role) const
{
    const KorvelModule* module = rowAt(index);
    if (!module)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return module->title;
    case ModuleRole:
        return QVariant::fromValue(*module);
    }
    return {};
}

} // namespace korvel

#include "moc_KorvelRailModulesModel.cpp"

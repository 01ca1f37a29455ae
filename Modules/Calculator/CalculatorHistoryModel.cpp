/*
 * Maps each role the view asks for to a field of the history row at that index, and names the
 * roles for QML.
 */
#include "Modules/Calculator/CalculatorHistoryModel.h"

namespace korvel {

QVariant CalculatorHistoryModel::data(const QModelIndex& index, int role) const
{
    // An index without a row gives an invalid QVariant.
    const CalculatorResult* result = rowAt(index);
    if (!result)
        return {};
    switch (role) {
    case ExpressionRole:
        return result->expression;
    case Qt::DisplayRole:
    case ValueRole:
        return result->value;
    }
    return {};
}

QHash<int, QByteArray> CalculatorHistoryModel::roleNames() const
{
    return {{ExpressionRole, "expression"}, {ValueRole, "value"}};
}

} // namespace korvel

#include "moc_CalculatorHistoryModel.cpp"

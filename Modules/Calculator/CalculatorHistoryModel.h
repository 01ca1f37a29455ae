#pragma once
// The calculator's history as the view's rows, newest first: a calculation is one row
// inserted on top, and the oldest row leaves when the history is full.

#include "Core/KeyedListModel.h"

#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

namespace korvel {

struct CalculatorResult {
    QUuid id;
    QString expression; // as typed
    QString value;      // formatted
    bool operator==(const CalculatorResult&) const = default;
};

class CalculatorHistoryModel : public KeyedListModel<CalculatorResult, QUuid> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The calculator store owns its history.")
public:
    enum Role { ExpressionRole = Qt::UserRole + 1, ValueRole };

    using KeyedListModel::KeyedListModel;


    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;


protected:
    QUuid keyOf(const CalculatorResult& result) const override { return result.id; }
};

} // namespace korvel

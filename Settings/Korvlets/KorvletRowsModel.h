#pragma once
// The Korvlets list's rows: one per module of the catalogue, keyed by id. The rows stay put
// while the order changes; the list places each by its slot in the order.

#include "Core/KeyedListModel.h"
#include "Shared/Catalog/KorvletDescriptor.h"

#include <QtQml/qqmlregistration.h>

namespace korvel {

class KorvletRowsModel : public KeyedListModel<KorvletDescriptor, QString> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Korvlets list controller owns its rows.")
public:
    enum Role { ModuleIDRole = Qt::UserRole + 1, TitleRole, DetailRole, SymbolRole, AccentRole };

    using KeyedListModel::KeyedListModel;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QString keyOf(const KorvletDescriptor& row) const override { return row.id; }
};

} // namespace korvel

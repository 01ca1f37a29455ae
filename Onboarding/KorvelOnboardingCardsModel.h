#pragma once
// Modules as the welcome guide shows them, keyed by id: the tools page's cards and the rail
// picture's icons. A row's role `tool` holds what a card reads: id, title, description,
// symbol and accent.

#include "Core/KeyedListModel.h"
#include "Shared/Catalog/KorvletDescriptor.h"

#include <QtQml/qqmlregistration.h>

namespace korvel {

class KorvelOnboardingCardsModel : public KeyedListModel<KorvletDescriptor, QString> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The welcome guide owns its cards.")
public:
    enum Role { ToolRole = Qt::UserRole + 1 };

    using KeyedListModel::KeyedListModel;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override { return {{ToolRole, "tool"}}; }

protected:
    QString keyOf(const KorvletDescriptor& row) const override { return row.id; }
};

} // namespace korvel

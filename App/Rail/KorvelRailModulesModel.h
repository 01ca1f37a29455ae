#pragma once
// The rail's enabled modules in the user's order, keyed by id; each row's one role `module`
// holds the module as the shelf items and panels read it.

#include "Core/KeyedListModel.h"
#include "Shared/Catalog/KorvelModule.h"

#include <QtQml/qqmlregistration.h>

namespace korvel {

class KorvelRailModulesModel : public KeyedListModel<KorvelModule, QString> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The rail view owns its modules.")
public:
    enum Role { ModuleRole = Qt::UserRole + 1 };

    using KeyedListModel::KeyedListModel;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override { return {{ModuleRole, "module"}}; }

protected:
    QString keyOf(const KorvelModule& module) const override { return module.id; }
};

} // namespace korvel

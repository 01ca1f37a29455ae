#pragma once
// A keyed list model whose rows are maps from role name to value: a view model builds its
// rows as maps and hands the whole list over; the list arrives as row operations, keyed by
// the value of one role. Subclasses name the key role and the roles.

#include "Core/KeyedListModel.h"

#include <QByteArrayList>
#include <QVariantMap>

namespace korvel {

class KeyedMapListModel : public KeyedListModel<QVariantMap, QString> {
    Q_OBJECT
public:
    // `keyRole` is one of `roles`; rows whose keys repeat are taken as a reset.
    KeyedMapListModel(QByteArray keyRole, QByteArrayList roles, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The role named `name`; -1 when there is none.
    int role(const QByteArray& name) const;
    // The value of role `name` in `row`, for code that reads a row as QML does.
    QVariant value(int row, const QByteArray& name) const;

protected:
    QString keyOf(const QVariantMap& row) const override;

private:
    QString m_keyRole;
    QByteArrayList m_roles;
};

} // namespace korvel

/*
 * Serves rows stored as maps to a view through role numbers that start at Qt::UserRole + 1 and
 * follow the order of m_roles; data, roleNames and role must keep to that same numbering.
 */
#include "Core/KeyedMapListModel.h"

namespace korvel {

KeyedMapListModel::KeyedMapListModel(QByteArray keyRole, QByteArrayList roles, QObject* parent)
    : KeyedListModel(parent), m_keyRole(QString::fromUtf8(keyRole)), m_roles(std::move(roles))
{
    Q_ASSERT(m_roles.contains(keyRole));
}

QVariant KeyedMapListModel::data(const QModelIndex& index, int role) const
{
    const QVariantMap* row = rowAt(index);
    // With three roles, Qt::UserRole + 3 gives index 2, while Qt::DisplayRole gives a negative
    // index and so an empty value.
    const int at = role - Qt::UserRole - 1;
    if (!row || at < 0 || at >= m_roles.size())
        return {};
    return row->value(QString::fromUtf8(m_roles[at]));
}

QHash<int, QByteArray> KeyedMapListModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int at = 0; at < m_roles.size(); ++at)
        names.insert(Qt::UserRole + 1 + at, m_roles[at]);
    return names;
}

int KeyedMapListModel::role(const QByteArray& name) const
{
    const qsizetype at = m_roles.indexOf(name);
    return at < 0 ? -1 : Qt::UserRole + 1 + int(at);
}

// An unknown name becomes role -1, which data answers with an invalid QVariant.
QVariant KeyedMapListModel::value(int row, const QByteArray& name) const { return data(index(row), role(name)); }

QString KeyedMapListModel::keyOf(const QVariantMap& row) const { return row.value(m_keyRole).toString(); }

} // namespace korvel

#include "moc_KeyedMapListModel.cpp"

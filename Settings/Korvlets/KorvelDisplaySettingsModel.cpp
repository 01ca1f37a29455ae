/*
 * Presents the display store as a flat list for QML. Nothing is cached: rows are read from the
 * store on request, and its two signals become a model reset or a data change. Switches write to
 * the store, and the view hears of it through the same signals.
 */
#include "Settings/Korvlets/KorvelDisplaySettingsModel.h"

#include "Shared/Preferences/KorvelDisplayPreferences.h"

namespace korvel {

KorvelDisplaySettingsModel::KorvelDisplaySettingsModel(KorvelDisplayPreferences& store, QObject* parent)
    : QAbstractListModel(parent), m_store(&store)
{
    connect(&store, &KorvelDisplayPreferences::connectedChanged, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(&store, &KorvelDisplayPreferences::statesChanged, this, [this] {
        // Without rows there is no valid index to report.
        if (rowCount() > 0)
            emit dataChanged(index(0), index(rowCount() - 1), {isEnabledRole});
    });
}

int KorvelDisplaySettingsModel::rowCount(const QModelIndex& parent) const
{
    // The store is held by a QPointer, so a destroyed store makes the list empty.
    return parent.isValid() || !m_store ? 0 : int(m_store->connected().size());
}

QVariant KorvelDisplaySettingsModel::data(const QModelIndex& index, int role) const
{
    // Rejects indexes of another model, out of range or with a parent, so at() below stays within
    // bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || !m_store)
        return {};
    const KorvelDisplayDescriptor& display = m_store->connected().at(index.row());
    switch (role) {
    case displayIDRole: return display.id;
    case Qt::DisplayRole:
    case nameRole: return display.name;
    case isBuiltInRole: return display.isBuiltIn;
    case symbolRole: return symbol(display.isBuiltIn);
    case isEnabledRole: return m_store->isEnabled(display.id);
    // Depends on the row count, which the reset on connectedChanged refreshes.
    case isLastRole: return index.row() == rowCount() - 1;
    default: return {};
    }
}

QHash<int, QByteArray> KorvelDisplaySettingsModel::roleNames() const
{
    return {{displayIDRole, "displayID"}, {nameRole, "name"},           {isBuiltInRole, "isBuiltIn"},
            {symbolRole, "symbol"},       {isEnabledRole, "isEnabled"}, {isLastRole, "isLast"}};
}

QString KorvelDisplaySettingsModel::symbol(bool isBuiltIn)
{
    return isBuiltIn ? QStringLiteral("laptopcomputer") : QStringLiteral("display");
}

void KorvelDisplaySettingsModel::setEnabled(int row, bool enabled)
{
    // The row comes from QML and may be outside the list.
    if (!m_store || row < 0 || row >= rowCount())
        return;
    m_store->setEnabled(enabled, m_store->connected().at(row).id);
}

QString KorvelDisplaySettingsModel::switchLabel(const QString& name) const
{
    return tr("Show Korvel on %1").arg(name);
}

} // namespace korvel

#include "moc_KorvelDisplaySettingsModel.cpp"

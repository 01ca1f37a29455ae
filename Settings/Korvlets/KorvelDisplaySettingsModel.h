#pragma once
// The connected displays as the settings' "Displays" group lists them, in the system's
// order: name, whether it is the built-in panel (and so its symbol), and whether it has a
// rail. Turning a row's switch writes that display's state at once. Main thread only.

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace korvel {

class KorvelDisplayPreferences;

class KorvelDisplaySettingsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The settings window's host creates the display list")
public:
    enum Role { displayIDRole = Qt::UserRole + 1, nameRole, isBuiltInRole, symbolRole, isEnabledRole, isLastRole };

    explicit KorvelDisplaySettingsModel(KorvelDisplayPreferences& store, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // "laptopcomputer" for a built-in panel, else "display".
    static QString symbol(bool isBuiltIn);
    // Shows or hides the rail on the display of `row`.
    Q_INVOKABLE void setEnabled(int row, bool enabled);
    // The switch's hidden label for the display named `name`.
    Q_INVOKABLE QString switchLabel(const QString& name) const;

private:
    QPointer<KorvelDisplayPreferences> m_store;
};

} // namespace korvel

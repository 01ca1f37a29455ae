#pragma once
// The tray view's rows: one per file, oldest first, with the path the file has now and its
// second line; changed row by row as files are added and removed.

#include "Core/KeyedListModel.h"

#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace korvel {

struct FileTrayRowData {
    QString id;          // the tray file's id
    QString displayName;
    QString path;        // resolved when the row was published
    QString metadata;    // the file's kind and size then (file_tray_panel::metadata)
    bool operator==(const FileTrayRowData&) const = default;
};

class FileTrayModel : public KeyedListModel<FileTrayRowData, QString> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The file tray store owns its rows.")
    Q_PROPERTY(int count READ count NOTIFY fileIdsChanged)
    // The rows' ids in order, for the selection rules.
    Q_PROPERTY(QStringList fileIds READ fileIds NOTIFY fileIdsChanged)
public:
    enum Role { FileIdRole = Qt::UserRole + 1, DisplayNameRole, PathRole, MetadataRole };

    explicit FileTrayModel(QObject* parent = nullptr);

    int count() const { return rowCount(); }
    QStringList fileIds() const;
    // The path of the row with that id; empty when there is none.
    Q_INVOKABLE QString pathOf(const QString& id) const;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void fileIdsChanged();

protected:
    QString keyOf(const FileTrayRowData& row) const override { return row.id; }
};

} // namespace korvel

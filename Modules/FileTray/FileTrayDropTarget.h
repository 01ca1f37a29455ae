#pragma once
// The tray view's drop target: it takes drags that carry files or images, marks the store
// targeted while one hovers, and hands a drop to the store's import.

#include "Modules/FileTray/FileTrayStore.h"

#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

namespace korvel {

class FileTrayDropTarget : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(FileTrayStore* store READ store WRITE setStore NOTIFY storeChanged)
public:
    explicit FileTrayDropTarget(QQuickItem* parent = nullptr);

    FileTrayStore* store() const;
    void setStore(FileTrayStore* store);

signals:
    void storeChanged();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setTargeted(bool targeted);

    QPointer<FileTrayStore> m_store;
};

} // namespace korvel

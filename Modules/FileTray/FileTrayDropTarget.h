#pragma once
// The tray view's drop target: it takes drags that carry files or images, marks the store
// targeted while one hovers, and hands a drop to the store's import.

#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

namespace korvel {

class FileTrayStore;

class FileTrayDropTarget : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* store READ store WRITE setStore NOTIFY storeChanged)
public:
    explicit FileTrayDropTarget(QQuickItem* parent = nullptr);

    QObject* store() const;
    void setStore(QObject* store);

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

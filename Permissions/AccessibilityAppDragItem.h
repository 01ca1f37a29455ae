#pragma once
// The card of the permission helper that drags Korvel's desktop entry (a file URL, copy
// only) into the desktop's app list, once the pointer has moved 4 pt with the button held.
// A double click, Space, Return and the accessibility press ask for the file to be shown in the
// file manager.

#include <QImage>
#include <QPointF>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace korvel {

class AccessibilityAppDragItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // The file dragged and revealed.
    Q_PROPERTY(QUrl appUrl READ appUrl WRITE setAppUrl NOTIFY appUrlChanged)
    // The item drawn under the pointer while dragging; the card itself when unset.
    Q_PROPERTY(QQuickItem* dragImageSource READ dragImageSource WRITE setDragImageSource NOTIFY dragImageSourceChanged)
public:
    static constexpr double dragThreshold = 4;

    explicit AccessibilityAppDragItem(QQuickItem* parent = nullptr);

    QUrl appUrl() const { return m_appUrl; }
    void setAppUrl(const QUrl& url);
    QQuickItem* dragImageSource() const { return m_dragImageSource; }
    void setDragImageSource(QQuickItem* item);

    // Asks for the file to be shown in the file manager (revealRequested) when it is a local one.
    Q_INVOKABLE void reveal();

    // What starting a drag does; tests replace it.
    std::function<void(const QUrl& url, const QImage& image)> beginDrag;

signals:
    void revealRequested(const QString& path);
    void appUrlChanged();
    void dragImageSourceChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void startDrag(const QImage& image);

    QUrl m_appUrl;
    QQuickItem* m_dragImageSource = nullptr;
    std::optional<QPointF> m_pressPoint;
};

} // namespace korvel

#pragma once
// The mouse and keyboard layer over a tray row's content: it takes every press, counts
// clicks itself, starts a drag of the selected files once the pointer moved 4 points, and
// handles Ctrl+A and Escape. The row content beneath never receives mouse events. Tab reaches
// it: Space adds the row to the selection or takes it out (Shift+Space: the range from the
// anchor), Return opens the file.

#include "Modules/FileTray/FileTrayDragSessionHost.h"

#include <QJSValue>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QPointF>
#include <QQmlEngine>
#include <QQuickItem>
#include <QUrl>

class QMimeData;

namespace korvel {

// The distance in points from the press at which a drag starts.
inline constexpr double kFileTrayDragThreshold = 4;

// Where the icon of the index-th dragged file sits relative to the first: 4 points right and
// down per file, the fourth and later all at 12.
QPoint fileTrayDragIconOffset(int index);
// The drag's picture: one icon of 36 points per file, fanned out as above.
QPixmap fileTrayDragPixmap(const QList<QUrl>& urls, double devicePixelRatio);
// The drag's data: the file URLs, which receivers may only copy.
QMimeData* fileTrayDragData(const QList<QUrl>& urls);

class FileTrayDragView : public QQuickItem, public FileTraySelectionResponder {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasSelection READ hasSelection WRITE setHasSelection NOTIFY hasSelectionChanged)
    // A function returning the URLs to drag (strings or urls), asked when a drag starts.
    Q_PROPERTY(QJSValue dragUrls READ dragUrls WRITE setDragUrls NOTIFY dragUrlsChanged)
public:
    explicit FileTrayDragView(QQuickItem* parent = nullptr);
    ~FileTrayDragView() override;

    bool hasSelection() const { return m_hasSelection; }
    void setHasSelection(bool hasSelection);
    QJSValue dragUrls() const { return m_dragUrls; }
    void setDragUrls(const QJSValue& urls);

    bool clearSelectionIfNeeded() override;

signals:
    void pressed(bool command, bool shift);
    // The button came up without a drag; the modifiers are those of the press.
    void clicked(bool command, bool shift);
    // The second click of a double click.
    void openRequested();
    void selectAllRequested();
    void clearSelectionRequested();
    // A drag out ended with the pointer at this global point.
    void dragEnded(QPointF end);
    void hasSelectionChanged();
    void dragUrlsChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void press(QMouseEvent* event);
    QList<QUrl> urlsToDrag();
    void startDrag(const QList<QUrl>& urls);

    bool m_hasSelection = false;
    QJSValue m_dragUrls;
    bool m_isPressTracked = false;
    bool m_dragged = false;
    QPointF m_pressScenePosition;
    Qt::KeyboardModifiers m_pressModifiers;
    // Our own click count: Qt only tells double clicks apart.
    int m_clickCount = 0;
    quint64 m_lastPressTimestamp = 0;
    QPointF m_lastPressScenePosition;
};

} // namespace korvel

/*
 * Turns mouse and key events on a tray row into selection, open and drag signals, and runs the
 * drag itself. A press records position, modifiers and click count. A release then reports a
 * click, unless the pointer has passed the threshold: in that case urlsToDrag asks QML for the
 * files and startDrag blocks until the drag ends. m_isPressTracked and m_dragged keep the two
 * outcomes apart. The row pressed last is remembered for the whole process, so that an Escape
 * handled elsewhere can still reach the selection.
 */
#include "Modules/FileTray/FileTrayDragView.h"

#include "Modules/FileTray/FileTrayDragSlideBack.h"

#include <QCursor>
#include <QDrag>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLineF>
#include <QMetaMethod>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPainter>
#include <QPointer>
#include <QQuickWindow>
#include <QStyleHints>

#include <cmath>

namespace korvel {

namespace {
constexpr int kIconPoints = 36;

// The row pressed last, which the rail's Escape asks first.
QPointer<FileTrayDragView>& lastPressedRow()
{
    // A QPointer turns null when the row is destroyed, so a removed row needs no unregistering.
    static QPointer<FileTrayDragView> row;
    return row;
}

// Tries the file type's own icon, then its generic one, then a plain folder or text icon. The
// result is still null when the theme has none of them, and the caller has to handle that.
QIcon iconFor(const QUrl& url)
{
    static const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForFile(url.toLocalFile());
    for (const QString& name : {type.iconName(), type.genericIconName()}) {
        const QIcon icon = QIcon::fromTheme(name);
        if (!icon.isNull())
            return icon;
    }
    return QIcon::fromTheme(QFileInfo(url.toLocalFile()).isDir() ? QStringLiteral("folder")
                                                                  : QStringLiteral("text-x-generic"));
}
} // namespace

bool clearFileTraySelection()
{
    FileTrayDragView* row = lastPressedRow();
    return row && row->isVisible() && row->clearSelectionIfNeeded();
}

QPoint fileTrayDragIconOffset(int index)
{
    const int step = 4 * std::min(std::max(index, 0), 3);
    return {step, step};
}

QPixmap fileTrayDragPixmap(const QList<QUrl>& urls, double devicePixelRatio)
{
    if (urls.isEmpty())
        return {};
    const QPoint last = fileTrayDragIconOffset(int(urls.size()) - 1);
    const QSize size(kIconPoints + last.x(), kIconPoints + last.y());
    // Sized in device pixels: three files need 36 + 8 = 44 points a side, so 88 pixels at a ratio
    // of 2. Setting the ratio lets the painting below stay in points.
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // The first file on top.
    for (int i = int(urls.size()) - 1; i >= 0; --i) {
        const QRect frame(fileTrayDragIconOffset(i), QSize(kIconPoints, kIconPoints));
        const QIcon icon = iconFor(urls[i]);
        if (!icon.isNull()) {
            icon.paint(&painter, frame);
        } else {
            painter.setPen(QColor(255, 255, 255, 200));
            painter.setBrush(QColor(120, 124, 130));
            painter.drawRoundedRect(frame.adjusted(4, 1, -4, -1), 4, 4);
        }
    }
    return pixmap;
}

QMimeData* fileTrayDragData(const QList<QUrl>& urls)
{
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}

FileTrayDragView::FileTrayDragView(QQuickItem* parent) : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setActiveFocusOnTab(true);
    setFlag(ItemIsFocusScope, false);
}

FileTrayDragView::~FileTrayDragView() = default;

void FileTrayDragView::setHasSelection(bool hasSelection)
{
    if (m_hasSelection == hasSelection)
        return;
    m_hasSelection = hasSelection;
    emit hasSelectionChanged();
}

void FileTrayDragView::setDragUrls(const QJSValue& urls)
{
    m_dragUrls = urls;
    emit dragUrlsChanged();
}

bool FileTrayDragView::clearSelectionIfNeeded()
{
    // With nobody connected the rows would stay selected, so the Escape is left for others.
    if (!m_hasSelection || !isSignalConnected(QMetaMethod::fromSignal(&FileTrayDragView::clearSelectionRequested)))
        return false;
    setHasSelection(false);
    emit clearSelectionRequested();
    return true;
}

void FileTrayDragView::press(QMouseEvent* event)
{
    const QPointF position = event->scenePosition();
    const QStyleHints* hints = QGuiApplication::styleHints();
    // Measured from the previous press, not from the first: with an interval of 400 ms, presses at
    // 0, 300 and 600 ms on one spot count 1, 2 and 3. Opening needs exactly 2, so a third quick
    // click does not open the file again.
    const bool continues = m_clickCount > 0 && event->timestamp() - m_lastPressTimestamp
                                                   <= quint64(hints->mouseDoubleClickInterval())
                           && QLineF(position, m_lastPressScenePosition).length()
                                  <= hints->mouseDoubleClickDistance();
    m_clickCount = continues ? m_clickCount + 1 : 1;
    m_lastPressTimestamp = event->timestamp();
    m_lastPressScenePosition = position;

    forceActiveFocus(Qt::MouseFocusReason);
    lastPressedRow() = this;
    m_isPressTracked = true;
    m_dragged = false;
    m_pressScenePosition = position;
    // Kept for the release, so that letting go of Ctrl or Shift early does not change what the
    // click means.
    m_pressModifiers = event->modifiers();
    event->accept();
    emit pressed(m_pressModifiers.testFlag(Qt::ControlModifier), m_pressModifiers.testFlag(Qt::ShiftModifier));
}

void FileTrayDragView::mousePressEvent(QMouseEvent* event) { press(event); }

// Qt delivers the second press of a double click as a press too; the count is ours.
void FileTrayDragView::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void FileTrayDragView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_isPressTracked || m_dragged) {
        m_isPressTracked = false;
        return;
    }
    m_isPressTracked = false;
    // A handler of clicked may destroy this row; its members are read again only if it still
    // exists.
    QPointer<FileTrayDragView> alive(this);
    emit clicked(m_pressModifiers.testFlag(Qt::ControlModifier), m_pressModifiers.testFlag(Qt::ShiftModifier));
    if (alive && m_clickCount == 2)
        emit openRequested();
}

void FileTrayDragView::mouseUngrabEvent()
{
    // Another item took the pointer: a later release is not ours.
    if (!m_dragged)
        m_isPressTracked = false;
}

void FileTrayDragView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_isPressTracked || m_dragged)
        return;
    // A move of (3, 2) is about 3.6 points and stays a click; (3, 3) is about 4.2 and starts a
    // drag.
    if (QLineF(m_pressScenePosition, event->scenePosition()).length() < kFileTrayDragThreshold)
        return;
    const QList<QUrl> urls = urlsToDrag();
    if (urls.isEmpty() || !window())
        return; // the press stays tracked, so a release still counts as a click
    // Set before startDrag, because exec() runs an event loop of its own, and a move delivered in
    // it must not start a second drag.
    m_dragged = true;
    startDrag(urls);
}

QList<QUrl> FileTrayDragView::urlsToDrag()
{
    QList<QUrl> urls;
    if (!m_dragUrls.isCallable())
        return urls;
    const QJSValue answer = m_dragUrls.call();
    // A function that threw returns an error object without a length, which reads as 0 and means
    // no drag.
    const int count = answer.property(QStringLiteral("length")).toInt();
    for (int i = 0; i < count; ++i) {
        const QVariant value = answer.property(quint32(i)).toVariant();
        const QUrl url = value.metaType() == QMetaType::fromType<QUrl>() ? value.toUrl() : QUrl(value.toString());
        if (url.isValid() && !url.isEmpty())
            urls.append(url);
    }
    return urls;
}

void FileTrayDragView::startDrag(const QList<QUrl>& urls)
{
    QQuickWindow* scene = window();
    // The drag lives on the window: the row may go away while the drag or its transfer runs.
    auto* drag = new QDrag(scene);
    drag->setMimeData(fileTrayDragData(urls));
    const QPixmap picture = fileTrayDragPixmap(urls, scene->effectiveDevicePixelRatio());
    const QPoint hotSpot(kIconPoints / 2, kIconPoints / 2);
    drag->setPixmap(picture);
    drag->setHotSpot(hotSpot);
    const QPoint begin = scene->mapToGlobal(m_pressScenePosition).toPoint();
    QPointer<FileTrayDragView> alive(this);
    QPointer<QQuickWindow> host(scene);
    // Not deleted here: another application asks for the files after exec() returns, and Qt
    // deletes the drag once that transfer has ended (or deletes it at once where nothing can).
    const Qt::DropAction action = drag->exec(Qt::CopyAction, Qt::CopyAction);

    // Looked up after exec(), when the window may be gone: a null host gives a null cast, and the
    // cursor position is used instead.
    auto* sessionHost = dynamic_cast<FileTrayDragSessionHost*>(host.data());
    // The rail's pointer; only a row outside the rail goes by Qt's rounded cursor position.
    const QPointF end = sessionHost ? sessionHost->pointerLocation() : QPointF(QCursor::pos());
    // Nothing took the files: their picture goes back to where the drag began.
    if (action == Qt::IgnoreAction)
        FileTrayDragSlideBack::start(picture, end.toPoint() - hotSpot, begin - hotSpot);
    // The row may have been removed during the drag, so its flags are reset and its signal sent
    // only if it is still there; the host hears of the end either way.
    if (alive) {
        m_isPressTracked = false;
        m_dragged = false;
        emit dragEnded(end);
    }
    if (sessionHost)
        sessionHost->fileTrayDragEnded(end);
}

void FileTrayDragView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Ignored when there was nothing to clear, so the key goes on to whoever handles Escape
        // next.
        if (clearSelectionIfNeeded())
            event->accept();
        else
            event->ignore();
        return;
    }
    if (event->modifiers().testFlag(Qt::ControlModifier) && event->key() == Qt::Key_A) {
        emit selectAllRequested();
        event->accept();
        return;
    }
    // Enter on the number pad carries the keypad modifier, which would otherwise fail the
    // comparisons with NoModifier.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Space && (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)) {
        // As a Ctrl-click, or a Shift-click, on the row.
        const bool shift = modifiers == Qt::ShiftModifier;
        emit pressed(!shift, shift);
        emit clicked(!shift, shift);
        event->accept();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
        emit openRequested();
        event->accept();
        return;
    }
    event->ignore();
}

} // namespace korvel

#include "moc_FileTrayDragView.cpp"

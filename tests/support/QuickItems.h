#pragma once
// Finding a view's items by object name, for view tests (the test links Qt Quick).

#include "tests/support/TestSupport.h"

#include <QList>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRunnable>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <memory>

namespace korvel::test {

// Every item below `root` (itself included) named `name`, in tree order.
inline QList<QQuickItem*> namedItems(QQuickItem* root, const QString& name)
{
    QList<QQuickItem*> out;
    if (!root)
        return out;
    if (root->objectName() == name)
        out.append(root);
    for (QQuickItem* child : root->childItems())
        out.append(namedItems(child, name));
    return out;
}

// Asks `window` for a frame and runs the event loop until `window` emits `stage` (which may
// come from the render thread); false when it did not within `timeoutMs`.
template <typename Stage>
bool frameReaches(QQuickWindow& window, Stage stage, int timeoutMs)
{
    auto reached = std::make_shared<std::atomic<bool>>(false);
    const QMetaObject::Connection connection =
        QObject::connect(&window, stage, [reached] { *reached = true; });
    window.update();
    const bool came = pumpUntil([&reached] { return reached->load(); }, timeoutMs);
    QObject::disconnect(connection);
    return came;
}

// Asks `window` for a frame and returns once it has animated one: what changed is laid out.
inline bool awaitFrame(QQuickWindow& window)
{
    return frameReaches(window, &QQuickWindow::afterAnimating, 30000);
}

// `items` ordered by their top in the scene; items at one height keep their order.
inline QList<QQuickItem*> topToBottom(QList<QQuickItem*> items)
{
    std::stable_sort(items.begin(), items.end(),
                     [](QQuickItem* a, QQuickItem* b) { return a->mapToScene({}).y() < b->mapToScene({}).y(); });
    return items;
}

// The text items below `root` (itself included) whose text is longer than `length` units
// (an editor's as plain text: its rich text reads back as a whole HTML document):
// "<object name or class>: <length>" each, in tree order.
inline QStringList textsLongerThan(QQuickItem* root, qsizetype length)
{
    QStringList out;
    if (!root)
        return out;
    const bool editor = root->inherits("QQuickTextEdit") || root->inherits("QQuickTextInput");
    if (editor || root->inherits("QQuickText")) {
        const qsizetype size = editor ? root->property("length").toInt() : root->property("text").toString().size();
        if (size > length)
            out << QStringLiteral("%1: %2")
                       .arg(root->objectName().isEmpty() ? QString::fromLatin1(root->metaObject()->className())
                                                         : root->objectName())
                       .arg(size);
    }
    for (QQuickItem* child : root->childItems())
        out << textsLongerThan(child, length);
    return out;
}

// Asks `window` for a frame and runs the event loop until it is drawn: items polished and laid
// out before it are where the frame shows them. False when no frame came.
inline bool nextFrame(QQuickWindow& window, int timeoutMs = 5000)
{
    return frameReaches(window, &QQuickWindow::frameSwapped, timeoutMs);
}

// Asks `window` for an update that marks nothing to draw, runs the event loop until the window
// has handled it and the render thread (the threaded loop's) has ended that frame: a change made
// before that draws a frame has drawn it by then, and otherwise none is drawn.
inline bool updateHandled(QQuickWindow& window, int timeoutMs = 5000)
{
    struct Handled : QObject {
        bool seen = false;
        bool eventFilter(QObject*, QEvent* event) override
        {
            seen = seen || event->type() == QEvent::UpdateRequest;
            return false;
        }
    } handled;
    window.installEventFilter(&handled);
    window.requestUpdate();
    const bool came = pumpUntil([&handled] { return handled.seen; }, timeoutMs);
    window.removeEventFilter(&handled);
    // A job without a stage runs on the render thread after the frame it is in.
    struct Marker : QRunnable {
        std::shared_ptr<std::atomic<bool>> ran = std::make_shared<std::atomic<bool>>(false);
        void run() override { *ran = true; }
    };
    auto* marker = new Marker;
    const std::shared_ptr<std::atomic<bool>> ran = marker->ran;
    window.scheduleRenderJob(marker, QQuickWindow::NoStage);
    const bool ended = pumpUntil([&ran] { return ran->load(); }, timeoutMs);
    deliverPostedCalls();
    return came && ended;
}

} // namespace korvel::test

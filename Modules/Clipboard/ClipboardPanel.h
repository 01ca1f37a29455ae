#pragma once
// The clipboard panel's rules and actions for QML (`ClipboardPanel` singleton). Creating it
// installs the shared thumbnail provider in the engine.

#include "Modules/Clipboard/ClipboardPanelStore.h"

#include <QMimeData>
#include <QObject>
#include <QQmlEngine>
#include <QVariant>

#include <QQuickItem>

#include <memory>

namespace korvel {

class ClipboardPanel : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ClipboardPanel)
    QML_SINGLETON
public:
    explicit ClipboardPanel(QQmlEngine* engine);
    static ClipboardPanel* create(QQmlEngine* engine, QJSEngine*) { return new ClipboardPanel(engine); }

    // The rules take the state they read as arguments, so a binding that calls them depends
    // on that state (a value read only to be discarded is dropped when bindings compile to C++).
    Q_INVOKABLE QString countText(int loaded, bool hasMore, const QString& query) const;
    Q_INVOKABLE QString emptyTitle(const QString& query, bool favouritesOnly) const;
    Q_INVOKABLE QString emptyHint(const QString& query, bool favouritesOnly) const;
    Q_INVOKABLE bool showsEmptyGlyph(const QString& query, bool favouritesOnly) const;
    Q_INVOKABLE bool canClear(int loaded) const;
    // The id selected after an arrow key (null for an empty list); loads more at the last row.
    Q_INVOKABLE QVariant moveSelection(ClipboardPanelStore* store, const QVariant& selected, int step) const;
    Q_INVOKABLE QVariant keptSelection(ClipboardPanelStore* store, const QVariant& selected) const;
    Q_INVOKABLE QVariant pasteTarget(ClipboardPanelStore* store, const QVariant& selected) const;

    Q_INVOKABLE QString kindLabel(const QString& kind) const;
    Q_INVOKABLE QString kindSymbol(const QString& kind) const;
    Q_INVOKABLE int textPixelSize(const QString& kind) const;
    Q_INVOKABLE int textLineLimit(const QString& kind) const;
    Q_INVOKABLE QString displayText(const QString& kind, const QString& text) const;
    // "5 minutes ago", "yesterday": `createdAt` relative to `now`, both in seconds since 2001.
    Q_INVOKABLE QString relativeDate(double createdAt, double now) const;
    Q_INVOKABLE QString thumbnailSource(const QString& thumbnailPath) const;
    // Drags the entry out from `source`; an entry whose content is gone shows the error line
    // and drags nothing.
    Q_INVOKABLE void drag(ClipboardPanelStore* store, const QVariant& id, QQuickItem* source) const;

private:
    static void startDrag(ClipboardPanelStore* history, std::unique_ptr<QMimeData> data, QQuickItem* source);
};

} // namespace korvel

/*
 * Connects QML to the rules in clipboard_panel and starts drags out of the panel. Ids cross the
 * border as QVariants, where an invalid one means no row; toID() and fromID() translate them to
 * and from optionals. The selection methods take a snapshot of the store's loaded ids, let a rule
 * decide on it, and return the resulting id. The panel keeps no state of its own: rows, paging and
 * the error line belong to the store passed in with each call.
 */
#include "Modules/Clipboard/ClipboardPanel.h"

#include "Core/Locale/RelativeDateFormatting.h"
#include "Modules/Clipboard/ClipboardDragItem.h"
#include "Modules/Clipboard/ClipboardPanelRules.h"
#include "Modules/Clipboard/ClipboardThumbnailCache.h"

#include <QDrag>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>

namespace korvel {

namespace {
// A null store gives an empty list, so keptSelection() and pasteTarget() need no check of their
// own and answer with an invalid QVariant.
std::vector<qint64> ids(const ClipboardPanelStore* history)
{
    std::vector<qint64> list;
    if (history)
        for (const ClipboardEntry& entry : history->entries())
            list.push_back(entry.id);
    return list;
}

std::optional<qint64> toID(const QVariant& value)
{
    bool ok = false;
    const qint64 id = value.toLongLong(&ok);
    // `ok` alone is not enough: a null QVariant of a number type converts to 0 successfully and
    // would pass for the id 0.
    return value.isValid() && !value.isNull() && ok ? std::optional<qint64>(id) : std::nullopt;
}

QVariant fromID(std::optional<qint64> id) { return id ? QVariant(*id) : QVariant(); }

ClipboardEntryKind kindOf(const QString& raw)
{
    // An unknown kind is treated as text, so its row still gets a label, a symbol and sizes: 15
    // pixels and 4 lines.
    return clipboardEntryKindFromRawValue(raw).value_or(ClipboardEntryKind::Text);
}
} // namespace

ClipboardPanel::ClipboardPanel(QQmlEngine* engine)
{
    // The check keeps a second panel on the same engine from replacing the provider already
    // installed. The engine takes ownership of the new one, so it is not deleted here.
    if (engine && !engine->imageProvider(QLatin1String(ClipboardThumbnailProvider::kProviderID)))
        engine->addImageProvider(QLatin1String(ClipboardThumbnailProvider::kProviderID),
                                 new ClipboardThumbnailProvider);
}

QString ClipboardPanel::countText(int loaded, bool hasMore, const QString& query) const
{
    return clipboard_panel::countText(loaded, hasMore, query);
}

QString ClipboardPanel::emptyTitle(const QString& query, bool favouritesOnly) const
{
    return clipboard_panel::emptyState(query, favouritesOnly).title;
}

QString ClipboardPanel::emptyHint(const QString& query, bool favouritesOnly) const
{
    return clipboard_panel::emptyState(query, favouritesOnly).hint;
}

bool ClipboardPanel::showsEmptyGlyph(const QString& query, bool favouritesOnly) const
{
    return clipboard_panel::emptyState(query, favouritesOnly).showsGlyph;
}

bool ClipboardPanel::canClear(int loaded) const { return clipboard_panel::canClear(loaded); }

QVariant ClipboardPanel::moveSelection(ClipboardPanelStore* history, const QVariant& selected, int step) const
{
    if (!history)
        return {};
    // The move is worked out on the rows loaded now, and more are requested only afterwards. The
    // id returned therefore comes from the old rows, whatever the request brings.
    const clipboard_panel::SelectionMove move =
        clipboard_panel::moveSelection(ids(history), toID(selected), step, history->hasMore());
    if (move.loadsMore)
        history->loadMore();
    return fromID(move.selected);
}

QVariant ClipboardPanel::keptSelection(ClipboardPanelStore* store, const QVariant& selected) const
{
    return fromID(clipboard_panel::keptSelection(ids(store), toID(selected)));
}

QVariant ClipboardPanel::pasteTarget(ClipboardPanelStore* store, const QVariant& selected) const
{
    return fromID(clipboard_panel::pasteTarget(ids(store), toID(selected)));
}

QString ClipboardPanel::kindLabel(const QString& kind) const { return clipboard_panel::kindLabel(kindOf(kind)); }

QString ClipboardPanel::kindSymbol(const QString& kind) const { return clipboard_panel::kindSymbol(kindOf(kind)); }

int ClipboardPanel::textPixelSize(const QString& kind) const { return clipboard_panel::textPixelSize(kindOf(kind)); }

int ClipboardPanel::textLineLimit(const QString& kind) const { return clipboard_panel::textLineLimit(kindOf(kind)); }

QString ClipboardPanel::displayText(const QString& kind, const QString& text) const
{
    return clipboard_panel::displayText(kindOf(kind), text);
}

QString ClipboardPanel::relativeDate(double createdAt, double now) const
{
    return formatRelativeDate(ReferenceDate{createdAt}, ReferenceDate{now});
}

QString ClipboardPanel::thumbnailSource(const QString& thumbnailPath) const
{
    // An empty path must stay empty: passed through source(), it could become a request to the
    // provider for a thumbnail the entry does not have.
    return thumbnailPath.isEmpty() ? QString() : ClipboardThumbnailProvider::source(thumbnailPath);
}

void ClipboardPanel::drag(ClipboardPanelStore* history, const QVariant& id, QQuickItem* source) const
{
    const std::optional<qint64> entryID = toID(id);
    // toID() also rejects a value that is not a number, so such a call ends here without an error
    // line.
    if (!history || !entryID || !source)
        return;
    const std::optional<ClipboardEntry> entry = history->entry(*entryID);
    if (!entry || !entry->isTextCut)
        return startDrag(history, entry ? ClipboardDragItem::mimeData(*entry) : nullptr, source);
    // A long text's row has only its beginning: the drag starts once the rest is read, while the
    // button is still held.
    const QPointer<QQuickItem> item(source);
    history->wholeText(*entry, [history, item, entry = *entry](std::optional<QByteArray> text) {
        // The row's item may be destroyed while the text is read, which turns the QPointer null. A
        // released button means the gesture is over. In both cases the drag is dropped without a
        // message.
        if (!item || QGuiApplication::mouseButtons() == Qt::NoButton)
            return;
        startDrag(history, text ? ClipboardDragItem::mimeData(entry, text) : nullptr, item);
    });
}

void ClipboardPanel::startDrag(ClipboardPanelStore* history, std::unique_ptr<QMimeData> data, QQuickItem* source)
{
    // Null data means the content is gone. The drag still gets an empty QMimeData, because QDrag
    // does not start without one; it then offers no format to a target.
    if (!data) {
        history->setErrorMessage(tr("This clipboard item is no longer available to drag."));
        data = std::make_unique<QMimeData>();
    }
    auto* drag = new QDrag(source);
    // The QDrag takes ownership of the data, hence release(). Copy is the only action offered, so
    // a target cannot ask for a move.
    drag->setMimeData(data.release());
    drag->exec(Qt::CopyAction);
}

} // namespace korvel

#include "moc_ClipboardPanel.cpp"

/*
 * Holds the panel's decisions as plain functions of their arguments, with no state kept between
 * calls. The caller passes the ids of the loaded rows, and a selection is an id rather than an
 * index, so it survives rows being inserted or moved. indexOf() finds the id's current position,
 * on which moveSelection() and keptSelection() build. All translated texts go through the local
 * tr().
 */
#include "Modules/Clipboard/ClipboardPanelRules.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

namespace korvel::clipboard_panel {

namespace {
QString tr(const char* text, const char* comment = nullptr)
{
    // The context is part of the lookup key, as is `comment`: changing either one loses the
    // existing translations.
    return QCoreApplication::translate("ClipboardModuleView", text, comment);
}

qsizetype indexOf(const std::vector<qint64>& ids, std::optional<qint64> selected)
{
    if (!selected)
        return -1;
    const auto found = std::find(ids.begin(), ids.end(), *selected);
    return found == ids.end() ? -1 : found - ids.begin();
}
} // namespace

QString countText(int loaded, bool hasMore, const QString& query)
{
    // More rows outrank a search: 100 loaded results with others to come read "100 SHOWN", since
    // 100 is not yet the number found.
    if (hasMore)
        return tr("%1 SHOWN").arg(loaded);
    if (!query.isEmpty())
        return tr("%1 FOUND").arg(loaded);
    // Without a loaded translation there is no plural form, so the singular is its own text.
    return loaded == 1 ? tr("1 ITEM") : tr("%1 ITEMS").arg(loaded);
}

EmptyState emptyState(const QString& query, bool favouritesOnly)
{
    // The search is checked first, so a search without results among the favourites gets the
    // search texts.
    if (!query.isEmpty())
        return {tr("Nothing found."), tr("Try another word, phrase, or filename."), false};
    if (favouritesOnly)
        return {tr("Keep your favourites."), tr("Star the things you paste often. They’ll be waiting here."), true};
    return {tr("Keep that thought."), tr("Text, links, files, images. Everything you copy, ready when you need it."),
            true};
}

SelectionMove moveSelection(const std::vector<qint64>& ids, std::optional<qint64> selected, int step, bool hasMore)
{
    // Without rows `last` would be -1 and the clamp's bounds reversed, so the selection is handed
    // back as it came.
    if (ids.empty())
        return {selected, false};
    qsizetype index = indexOf(ids, selected);
    // With no row selected, both directions land on the first one: down gives -1 + 1 = 0, up gives
    // 0 - 1 = -1, clamped to 0.
    if (index < 0)
        index = step > 0 ? -1 : 0;
    const qsizetype last = qsizetype(ids.size()) - 1;
    const qsizetype next = std::clamp<qsizetype>(index + step, 0, last);
    // With 100 rows, a step down from index 98 reaches 99, the last, and asks for more if there
    // are any. Another step stays at 99 and asks again.
    return {ids[size_t(next)], next == last && hasMore};
}

std::optional<qint64> keptSelection(const std::vector<qint64>& ids, std::optional<qint64> selected)
{
    if (indexOf(ids, selected) >= 0)
        return selected;
    if (ids.empty())
        return std::nullopt;
    return ids.front();
}

std::optional<qint64> pasteTarget(const std::vector<qint64>& ids, std::optional<qint64> selected)
{
    // Sharing the rule keeps Return on the same row that keptSelection() would leave selected.
    return keptSelection(ids, selected);
}

QString kindLabel(ClipboardEntryKind kind)
{
    switch (kind) {
    case ClipboardEntryKind::Text:
        return tr("Text", "Clipboard item kind");
    case ClipboardEntryKind::Link:
        return tr("Link", "Clipboard item kind");
    case ClipboardEntryKind::File:
        return tr("File", "Kind of item: a file");
    case ClipboardEntryKind::Image:
        return tr("Image", "Clipboard item kind");
    }
    return {};
}

QString kindSymbol(ClipboardEntryKind kind)
{
    switch (kind) {
    case ClipboardEntryKind::Text:
        return QStringLiteral("text.alignleft");
    case ClipboardEntryKind::Link:
        return QStringLiteral("link");
    case ClipboardEntryKind::File:
        return QStringLiteral("doc");
    case ClipboardEntryKind::Image:
        return QStringLiteral("photo");
    }
    return {};
}

int textPixelSize(ClipboardEntryKind kind) { return kind == ClipboardEntryKind::Text ? 15 : 14; }

int textLineLimit(ClipboardEntryKind kind) { return kind == ClipboardEntryKind::Text ? 4 : 2; }

QString displayText(ClipboardEntryKind kind, const QString& text)
{
    // For a file the text is read as a path: "/tmp/report.pdf" shows as "report.pdf".
    return kind == ClipboardEntryKind::File ? QFileInfo(text).fileName() : text;
}

} // namespace korvel::clipboard_panel

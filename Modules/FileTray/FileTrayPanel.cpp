/*
 * Builds the panel's texts and clipboard content, passes a row's actions on to the store, and
 * holds the selection QML works with. Store actions take the store as an argument and do nothing
 * when it is null. Selection calls convert string ids to QUuid, change a copy of the current
 * selection and hand it to update(), which is where m_selection is assigned and changed() is
 * emitted. The selection rules themselves are in FileTraySelection.
 */
#include "Modules/FileTray/FileTrayPanel.h"

#include "Core/Uuid.h"
#include "Modules/FileTray/FileTrayThumbnailProvider.h"
#include "Platform/Clipboard/ClipboardWriter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>

namespace korvel {

namespace {
// Text that is not a UUID becomes a null QUuid instead of being dropped, so the result keeps the
// length and positions of `ids`.
QList<QUuid> uuids(const QStringList& ids)
{
    QList<QUuid> out;
    out.reserve(ids.size());
    for (const QString& id : ids)
        out.append(QUuid::fromString(id));
    return out;
}

QString text(QUuid id) { return uuidString(id); }

} // namespace

namespace file_tray_panel {

QString countText(int count)
{
    return QCoreApplication::translate("FileTrayPanel", "%1 IN TRANSIT").arg(count);
}

QString hintText(int selectedCount)
{
    // Counts 0 and 1 give the Ctrl-click hint; 2 is the first to give "Drag 2 files into another
    // app."
    if (selectedCount < 2)
        return QCoreApplication::translate("FileTrayPanel", "Ctrl-click to select files, then drag them together.");
    return QCoreApplication::translate("FileTrayPanel", "Drag %1 files into another app.").arg(selectedCount);
}

QString metadata(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || !info.isReadable())
        //: File tray metadata when a file can no longer be read
        return QCoreApplication::translate("FileTrayPanel", "Unavailable");
    static const QMimeDatabase database;
    // comment() is the type's description and can be empty, hence the plain words below.
    QString kind = database.mimeTypeForFile(info).comment();
    if (kind.isEmpty())
        kind = info.isDir() ? QCoreApplication::translate("FileTrayPanel", "Folder")
                            //: Kind of item: a file
                            : QCoreApplication::translate("FileTrayPanel", "File");
    // A folder's size() is not the total of what it holds, so only the kind is shown.
    if (info.isDir())
        return kind;
    // SI units step by 1000: 2,500,000 bytes reads "2.5 MB" in an English locale.
    return kind + QStringLiteral(" · ") + QLocale().formattedDataSize(info.size(), 1, QLocale::DataSizeSIFormat);
}

void copyFiles(ClipboardWriter& writer, const QStringList& paths)
{
    QByteArray uriList;
    QByteArray copied = "copy";
    for (const QString& path : paths) {
        const QByteArray url = QUrl::fromLocalFile(path).toEncoded();
        uriList += url + "\r\n";
        copied += '\n' + url;
    }
    writer.write({{QStringLiteral("text/uri-list"), uriList},
                  {QStringLiteral("x-special/gnome-copied-files"), copied}});
}

} // namespace file_tray_panel

QUrl FileTrayPanel::thumbnailSource(FileTrayPanelStore* tray, const QString& path, double scale) const
{
    if (!tray)
        return {};
    // The provider has to be in the engine before QML loads the URL returned below. The engine
    // owns it from then on, and later calls find it by its id and add nothing.
    if (m_engine && !m_engine->imageProvider(QLatin1String(kFileTrayThumbnailProviderID)))
        m_engine->addImageProvider(QLatin1String(kFileTrayThumbnailProviderID),
                                   new FileTrayThumbnailProvider(tray->thumbnails()));
    return fileTrayThumbnailSource(path, scale);
}

QUrl FileTrayPanel::fileUrl(const QString& path) const { return QUrl::fromLocalFile(path); }

void FileTrayPanel::open(FileTrayPanelStore* tray, const QString& path) const
{
    if (tray)
        tray->open(path);
}

void FileTrayPanel::showInFileManager(FileTrayPanelStore* tray, const QString& path) const
{
    if (tray)
        tray->showInFileManager(path);
}

void FileTrayPanel::copy(FileTrayPanelStore* tray, const QString& path) const
{
    if (tray)
        tray->copy(path);
}

// QML knows only the id while the store removes by entry, so the entry is looked up first. An id
// that matches no entry changes nothing.
void FileTrayPanel::remove(FileTrayPanelStore* tray, const QString& id) const
{
    if (!tray)
        return;
    const QUuid uuid = QUuid::fromString(id);
    for (const TrayFile& file : tray->files()) {
        if (file.id == uuid) {
            const TrayFile entry = file; // remove() changes the list it came from
            // Return straight after this call: the loop's iterators may no longer be valid once
            // the list has changed.
            tray->remove(entry);
            return;
        }
    }
}

QStringList FileTraySelectionState::ids() const
{
    QStringList out;
    for (const QUuid& id : m_selection.ids)
        out.append(text(id));
    // A QSet has no stable order, so sorting gives QML the same list for the same selection. This
    // is text order, not tray order; drag() gives tray order.
    out.sort();
    return out;
}

QString FileTraySelectionState::anchor() const { return m_selection.anchor ? text(*m_selection.anchor) : QString(); }

bool FileTraySelectionState::contains(const QString& id) const { return m_selection.ids.contains(QUuid::fromString(id)); }

void FileTraySelectionState::update(const FileTraySelection& next)
{
    // Presses that leave the selection as it was emit nothing, so bindings are not evaluated
    // again. The new value is stored before the signal because the handlers read it through the
    // getters.
    if (next == m_selection)
        return;
    m_selection = next;
    emit changed();
}

void FileTraySelectionState::press(const QString& id, const QStringList& orderedIDs, bool command, bool shift)
{
    FileTraySelection next = m_selection;
    next.press(QUuid::fromString(id), uuids(orderedIDs), command, shift);
    update(next);
}

void FileTraySelectionState::click(const QString& id, bool command, bool shift)
{
    FileTraySelection next = m_selection;
    next.click(QUuid::fromString(id), command, shift);
    update(next);
}

QStringList FileTraySelectionState::drag(const QString& id, const QStringList& orderedIDs)
{
    FileTraySelection next = m_selection;
    const QList<QUuid> dragged = next.drag(QUuid::fromString(id), uuids(orderedIDs));
    // changed() goes out before the ids are returned, so the view already shows a newly grabbed
    // row as selected when the caller gets the list.
    update(next);
    QStringList out;
    for (const QUuid& each : dragged)
        out.append(text(each));
    return out;
}

void FileTraySelectionState::selectAll(const QStringList& orderedIDs)
{
    FileTraySelection next = m_selection;
    next.selectAll(uuids(orderedIDs));
    update(next);
}

// The default value has no ids and no anchor, so clearing an empty selection emits nothing.
void FileTraySelectionState::clear() { update({}); }

void FileTraySelectionState::prune(const QStringList& orderedIDs)
{
    FileTraySelection next = m_selection;
    next.prune(uuids(orderedIDs));
    update(next);
}

} // namespace korvel

#include "moc_FileTrayPanel.cpp"

#pragma once
// What the file tray's view needs from C++: its texts, each row's picture, the row menu's
// actions, and the selection (`FileTraySelectionState`). The actions and pictures go through
// the tray's store.

#include "Modules/FileTray/FileTrayPanelStore.h"
#include "Modules/FileTray/FileTraySelection.h"

#include <QObject>
#include <QQmlEngine>
#include <QStringList>


namespace korvel {

class ClipboardWriter;

namespace file_tray_panel {
// "3 IN TRANSIT".
QString countText(int count);
// The multiple-selection hint, or the drag text once two rows or more are selected.
QString hintText(int selectedCount);
// The kind of the item at `path` and, for a file, its size in decimal units ("PNG image ·
// 1.2 kB"); "Unavailable" when the item cannot be read. Reads the file: the store calls it on
// its worker.
QString metadata(const QString& path);
// The clipboard content of "Copy": a URI list and the file managers' copied-files list.
void copyFiles(ClipboardWriter& writer, const QStringList& paths);
} // namespace file_tray_panel

class FileTrayPanel : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(FileTrayPanel)
    QML_SINGLETON
public:
    explicit FileTrayPanel(QQmlEngine* engine) : m_engine(engine) {}
    static FileTrayPanel* create(QQmlEngine* engine, QJSEngine*) { return new FileTrayPanel(engine); }

    Q_INVOKABLE QString countText(int count) const { return file_tray_panel::countText(count); }
    Q_INVOKABLE QString hintText(int selectedCount) const { return file_tray_panel::hintText(selectedCount); }
    // The picture of the file at `path` from the store's thumbnails; the first call installs
    // their image provider in the engine.
    Q_INVOKABLE QUrl thumbnailSource(FileTrayPanelStore* store, const QString& path, double scale) const;
    Q_INVOKABLE QUrl fileUrl(const QString& path) const;

    // Opens the file with its default application through the tray's link opener, never a
    // process of ours.
    Q_INVOKABLE void open(FileTrayPanelStore* store, const QString& path) const;
    // Shows the file in the file manager through the tray's link opener.
    Q_INVOKABLE void showInFileManager(FileTrayPanelStore* store, const QString& path) const;
    // Copies the file through the tray's clipboard.
    Q_INVOKABLE void copy(FileTrayPanelStore* store, const QString& path) const;
    // Removes the entry with this id from the tray.
    Q_INVOKABLE void remove(FileTrayPanelStore* store, const QString& id) const;

private:
    QQmlEngine* m_engine; // the singleton's own engine, which outlives it
};

// The tray view's selection, for QML. Ids are the entries' ids as strings.
class FileTraySelectionState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList ids READ ids NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(QString anchor READ anchor NOTIFY changed)
public:
    using QObject::QObject;

    QStringList ids() const;
    int count() const { return int(m_selection.ids.size()); }
    QString anchor() const;
    const FileTraySelection& selection() const { return m_selection; }

    Q_INVOKABLE bool contains(const QString& id) const;
    Q_INVOKABLE void press(const QString& id, const QStringList& orderedIDs, bool command, bool shift);
    Q_INVOKABLE void click(const QString& id, bool command, bool shift);
    // The ids to drag, in tray order.
    Q_INVOKABLE QStringList drag(const QString& id, const QStringList& orderedIDs);
    Q_INVOKABLE void selectAll(const QStringList& orderedIDs);
    Q_INVOKABLE void clear();
    Q_INVOKABLE void prune(const QStringList& orderedIDs);

signals:
    void changed();

private:
    void update(const FileTraySelection& next);

    FileTraySelection m_selection;
};

} // namespace korvel

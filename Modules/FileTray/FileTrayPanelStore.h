#pragma once
// What the tray's panel uses of the file tray besides what the shell does: its entries, the
// rows' pictures and the row menu's actions.

#include "Modules/FileTray/FileTrayModel.h"
#include "Modules/FileTray/FileTrayStore.h"
#include "Modules/FileTray/TrayFile.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvel {

class FileTrayThumbnailCache;

class FileTrayPanelStore : public FileTrayStore {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application's store factory.")
    Q_PROPERTY(QString persistenceError READ persistenceError NOTIFY persistenceErrorChanged)
    Q_PROPERTY(bool isTargeted READ isTargeted WRITE setTargeted NOTIFY isTargetedChanged)
    // The rows the tray view shows, with each path and second line read when the files last changed.
    Q_PROPERTY(FileTrayModel* rows READ rows CONSTANT)
public:
    using FileTrayStore::FileTrayStore;

    virtual const QList<TrayFile>& files() const = 0;
    virtual FileTrayModel* rows() = 0;
    // The last failure's message; empty once a save succeeds.
    virtual QString persistenceError() const = 0;
    // A drag over the panel heads for the tray.
    virtual bool isTargeted() const = 0;
    virtual void setTargeted(bool targeted) = 0;
    // Show the file dialog without blocking and add the files, or the folder, picked with
    // "Add". The desktop's dialogs pick files or folders, never both at once.
    Q_INVOKABLE virtual void chooseFiles() = 0;
    Q_INVOKABLE virtual void chooseFolder() = 0;
    virtual void remove(const TrayFile& file) = 0;
    Q_INVOKABLE virtual void clear() = 0;
    // Reads the rows' paths and second lines again, for a view about to show them.
    Q_INVOKABLE virtual void refreshRows() = 0;
    // The rows' pictures, made on first use (on the main thread).
    virtual FileTrayThumbnailCache& thumbnails() = 0;
    // Opens the file with its default application.
    virtual void open(const QString& path) const = 0;
    // Shows the file selected in the desktop's file manager, else opens its folder.
    virtual void showInFileManager(const QString& path) const = 0;
    // Puts the file on the clipboard as the file managers copy it.
    virtual void copy(const QString& path) const = 0;

signals:
    void persistenceErrorChanged();
    void isTargetedChanged();
};

} // namespace korvel

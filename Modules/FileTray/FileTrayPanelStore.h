#pragma once
// What the tray's panel uses of the file tray besides what the shell does: its entries, the
// rows' pictures and the row menu's actions.

#include "Modules/FileTray/FileTrayStore.h"
#include "Modules/FileTray/TrayFile.h"

#include <QList>
#include <QString>

namespace korvel {

class FileTrayThumbnailCache;

class FileTrayPanelStore : public FileTrayStore {
    Q_OBJECT
public:
    using FileTrayStore::FileTrayStore;

    virtual const QList<TrayFile>& files() const = 0;
    virtual void remove(const TrayFile& file) = 0;
    // The rows' pictures, made on first use (on the main thread).
    virtual FileTrayThumbnailCache& thumbnails() = 0;
    // Opens the file with its default application.
    virtual void open(const QString& path) const = 0;
    // Shows the file selected in the desktop's file manager, else opens its folder.
    virtual void showInFileManager(const QString& path) const = 0;
    // Puts the file on the clipboard as the file managers copy it.
    virtual void copy(const QString& path) const = 0;
};

} // namespace korvel

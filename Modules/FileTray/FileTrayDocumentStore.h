#pragma once
// The file tray: references to the user's files in "file-tray.json" and the images it
// imported from drops in "TrayImports", both in Korvel's data folder. A document that
// failed to load leaves the tray empty and read-only for the run; it is never overwritten.

#include "Core/AtomicFile.h"
#include "Core/SerialWorker.h"
#include "Modules/FileTray/FileTrayModel.h"
#include "Modules/FileTray/FileTrayStore.h"
#include "Modules/FileTray/TrayFile.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace korvel {

class ClipboardWriter;
class FileTrayThumbnailCache;
class LinkOpener;
class Thumbnailer;

class FileTrayDocumentStore : public FileTrayStore {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application's store factory.")
    Q_PROPERTY(int additionRevision READ additionRevision NOTIFY additionRevisionChanged)
    Q_PROPERTY(QString persistenceError READ persistenceError NOTIFY persistenceErrorChanged)
    Q_PROPERTY(bool isTargeted READ isTargeted WRITE setTargeted NOTIFY isTargetedChanged)
    // The rows the tray view shows, with each path resolved when the files last changed.
    Q_PROPERTY(FileTrayModel* rows READ rows CONSTANT)
public:
    // Settles the locations and loads the document; creates no folder.
    explicit FileTrayDocumentStore(QObject* parent = nullptr);
    ~FileTrayDocumentStore() override;

    int fileCount() const override { return int(m_files.size()); }
    int additionRevision() const override { return m_additionRevision; }
    bool accept(const QMimeData& providers) override;

    // Oldest first.
    const QList<TrayFile>& files() const { return m_files; }
    FileTrayModel* rows() { return &m_rows; }
    // The last failure's message; empty once a save succeeds.
    QString persistenceError() const { return m_persistenceError; }
    bool isTargeted() const { return m_isTargeted; }
    void setTargeted(bool targeted);
    bool canWrite() const { return m_canWrite; }
    QString persistencePath() const { return m_persistencePath; }
    QString importsPath() const { return m_importsPath; }

    // Show the file dialog without blocking and add the files, or the folder, picked with
    // "Add". The desktop's dialogs pick files or folders, never both at once.
    Q_INVOKABLE void chooseFiles();
    Q_INVOKABLE void chooseFolder();
    // Adds the file URLs not yet in the tray; other URLs are skipped.
    void append(const QList<QUrl>& urls);
    void remove(const TrayFile& file);
    Q_INVOKABLE void clear();

    // What "Open", "Copy" and the rows' pictures go through, handed in before the first view
    // loads; without them a file neither opens nor copies, and rows show no picture the
    // desktop's thumbnailer would make.
    void useBackends(std::shared_ptr<ClipboardWriter> clipboard, LinkOpener* links,
                     std::unique_ptr<Thumbnailer> thumbnailer);
    // The rows' pictures, made on first use (on the main thread).
    FileTrayThumbnailCache& thumbnails();
    // Opens the file with its default application through the link opener.
    void open(const QString& path) const;
    // Puts the file on the clipboard as the file managers copy it.
    void copy(const QString& path) const;

signals:
    void persistenceErrorChanged();
    void isTargetedChanged();

private:
    // Puts the files in the view's rows, row by row.
    void publishRows();
    bool persist();
    void setPersistenceError(const QString& message);
    // Deletes the folder of an image the tray imported; other files are the user's.
    void removeOwnedImport(const TrayFile& file);
    void openChooser(bool folder);
    // After a save without them: deletes imports whose removal waited for that save.
    void removePendingImports();
    bool isOwnedImport(const QString& path) const;
    void importImage(const QByteArray& bytes, const QString& mimeType, const std::optional<QString>& suggestedName);

    QList<TrayFile> m_files;
    FileTrayModel m_rows;
    std::shared_ptr<ClipboardWriter> m_clipboard;
    LinkOpener* m_links = nullptr;
    std::unique_ptr<Thumbnailer> m_thumbnailer; // until the cache takes it
    FileTrayThumbnailCache* m_thumbnails = nullptr; // a child

    int m_additionRevision = 0;
    QString m_persistenceError;
    bool m_isTargeted = false;
    bool m_canWrite = true;
    QString m_persistencePath;
    QString m_importsPath;
    JsonDataFile m_document;
    // Entries removed while saving failed; their imports go after the next successful save.
    QList<TrayFile> m_pendingImportRemovals;
    SerialWorker m_importWorker{QStringLiteral("app.korvel.file-tray-import")};
};

} // namespace korvel

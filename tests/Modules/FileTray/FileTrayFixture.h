#pragma once
// A tray on a temporary home, with files to put into it.

#include "Modules/FileTray/FileTrayDocumentStore.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace korvel::test {

// Waits until the work asked of the store so far is done and shown, and delivers the calls
// posted meanwhile: nothing more comes of that work.
inline void settle(const FileTrayDocumentStore& store)
{
    EXPECT_TRUE(pumpUntil([&] { return store.isIdle(); }));
    deliverPostedCalls();
}

class FileTrayTest : public ::testing::Test {
protected:
    QString documentPath() const { return home.dataHome() + QStringLiteral("/Korvel/file-tray.json"); }
    QString importsPath() const { return home.dataHome() + QStringLiteral("/Korvel/TrayImports"); }
    // A file under the temporary home, created with `content`.
    QString makeFile(const QString& relativePath, const QByteArray& content = "data") const
    {
        const QString path = home.path() + QStringLiteral("/files/") + relativePath;
        writeFile(path, content);
        return path;
    }
    static QUrl url(const QString& path) { return QUrl::fromLocalFile(path); }
    // A store whose saved tray has been read.
    std::unique_ptr<FileTrayDocumentStore> openStore() const
    {
        auto store = std::make_unique<FileTrayDocumentStore>();
        settle(*store);
        return store;
    }

    QStringList trayPaths(const FileTrayDocumentStore& store) const
    {
        QStringList paths;
        for (const TrayFile& file : store.files())
            paths.append(file.resolvedPath());
        return paths;
    }
    // The UUID folders inside "TrayImports".
    QStringList importFolders() const
    {
        return QDir(importsPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }

    TemporaryHome home;
};

} // namespace korvel::test

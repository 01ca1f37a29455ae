#pragma once
// Data files are written whole or not at all: a temporary file in the same folder
// (Core/AtomicFileTemporary.h), flushed to disk, then renamed over the target. A link at the
// target's name is replaced by the file, never written through, unless the caller asks to
// follow it.

#include "Core/Json.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace korvel {

// Who may read the written file: as the file it replaces and the process's file mode mask
// allow (`usual`), or its owner alone (`ownerOnly`, mode 0600), whatever it was before.
enum class FileAccess { usual, ownerOnly };

// A link at the path: replaced by the new file (Korvel's own files), or followed to the
// file it names, which is then replaced in its own folder (a file another program keeps,
// such as a calendar's).
enum class LinkAtPath { replace, follow };

// Throws KorvelError ("Couldn't save <name>." followed by the system's reason), DiskFullError
// when the disk had no room; the file is then as it was before, a full disk or a file-size
// limit included.
void writeFileAtomically(const QString& path, const QByteArray& data, FileAccess access = FileAccess::usual,
                         LinkAtPath link = LinkAtPath::replace);

// A JSON data file that is never overwritten in a run whose load failed, so a file
// this version cannot read survives for the version that can.
class JsonDataFile {
public:
    enum class LoadState { NotLoaded, Missing, Loaded, Failed };

    explicit JsonDataFile(QString path) : m_path(std::move(path)) {}
    const QString& path() const { return m_path; }
    LoadState state() const { return m_state; }

    // nullopt when the file is missing or unreadable (state() tells which).
    std::optional<Json> load();
    // Why the load failed, as a sentence for the user; empty unless state() is Failed.
    const QString& loadError() const { return m_loadError; }
    // Marks the content as unusable after a successful parse (for example a schema mismatch).
    void markLoadFailed(QString reason = {});
    // Throws KorvelError when the load failed, or when writing fails. Indented unless `compact`.
    void save(const Json& document, bool compact = false);

private:
    QString m_path;
    LoadState m_state = LoadState::NotLoaded;
    QString m_loadError;
};

} // namespace korvel

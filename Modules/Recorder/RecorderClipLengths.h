#pragma once
// Clip lengths kept from one start to the next in a hidden file of the recordings folder,
// each with the size and modification time of the audio file it was read from: an
// unchanged clip is not read again, and one that changed since (grown, cut off, rewritten)
// is. Used by one thread at a time.

#include <QFileInfo>
#include <QHash>
#include <QString>

#include <functional>

namespace korvel {

// The file the lengths of `directory`'s clips are kept in.
QString recorderClipLengthsPath(const QString& directory);

class RecorderClipLengths {
public:
    // The lengths kept in `directory`; none when its file is missing or unreadable.
    explicit RecorderClipLengths(const QString& directory);

    // The length of `file`: the kept one when the file's size and modification time are the
    // ones it was kept with, else `read(path)`'s, kept unless 0 (the file could not be read).
    double length(const QFileInfo& file, const std::function<double(const QString&)>& read);

    // The lengths asked for differ from the ones kept: a clip was read, or one is gone.
    bool changed() const { return m_asked != m_kept; }
    // Keeps the lengths asked for, and only those. Throws KorvelError.
    void save() const;

private:
    struct Kept {
        qint64 size = 0;
        qint64 modified = 0; // milliseconds since the epoch
        double seconds = 0;
        bool operator==(const Kept&) const = default;
    };

    QString m_path;
    QHash<QString, Kept> m_kept; // by file name
    QHash<QString, Kept> m_asked;
};

} // namespace korvel

#pragma once
// Opening and reading a data file without ever waiting on it: a FIFO, a device or a folder put
// where the file belongs is refused at once, as an unreadable file. Every file Korvel reads
// that it did not just write itself is opened here.

#include <QByteArray>
#include <QString>

#include <optional>

class QFile;

namespace korvel {

// A link at the path: read through, or refused as unreadable (a file of Korvel's own that
// must not lead out of its folder).
enum class LinkAtName { follow, refuse };

// A descriptor of the regular file at a path, opened to read without waiting; closed as it goes.
class RegularFileDescriptor {
public:
    explicit RegularFileDescriptor(const QString& path, LinkAtName link = LinkAtName::follow);
    ~RegularFileDescriptor();
    RegularFileDescriptor(const RegularFileDescriptor&) = delete;
    RegularFileDescriptor& operator=(const RegularFileDescriptor&) = delete;

    bool isOpen() const { return m_descriptor >= 0; }
    int descriptor() const { return m_descriptor; }
    // Its size in bytes when it opened.
    qint64 size() const { return m_size; }
    // Hands the descriptor to the caller, who closes it.
    int release();
    // Opens `file` read-only on the descriptor, which `file` then owns; false when it is not
    // open or `file` cannot take it.
    bool handOverTo(QFile& file);
    // Why it is not open: the system's error number; EISDIR for a folder, EINVAL for another
    // kind of file that is not regular. 0 when open.
    int error() const { return m_error; }
    // It opened as something other than a regular file.
    bool notRegular() const { return m_notRegular; }
    // Why it is not open, as a sentence for the user.
    QString reason() const;

private:
    int m_descriptor = -1;
    int m_error = 0;
    qint64 m_size = 0;
    bool m_notRegular = false;
    LinkAtName m_link;
};

// The content of the regular file at `path`; nullopt when it cannot be opened or read or
// is not a regular file, with the reason, as a sentence for the user, in `reason`, and
// `*notRegular` set when it opened as something other than a regular file.
std::optional<QByteArray> readRegularFile(const QString& path, QString& reason, bool* notRegular = nullptr,
                                          LinkAtName link = LinkAtName::follow);

} // namespace korvel

#pragma once
// A disk that fills for real: a tmpfs of a given size mounted on a temporary folder for the
// object's life. Mounting needs root (as the test machines run); elsewhere `isMounted()` is
// false and the test skips.

#include <QString>
#include <QTemporaryDir>

namespace korvel::test {

class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool isMounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

} // namespace korvel::test

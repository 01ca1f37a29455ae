/*
 * Parses a key file into one flat hash and picks single groups out of it again. A file that is too
 * large or cannot be handed over gives an empty hash, the same result as a file without keys.
 */
#include "Platform/KeyFile.h"

#include "Core/RegularFile.h"

#include <QFile>

namespace korvel {

namespace {
constexpr qint64 kMaximumKeyFileSize = 1 << 20;
} // namespace

QHash<QString, QString> readKeyFile(const QString& path)
{
    QHash<QString, QString> keys;
    RegularFileDescriptor opened(path);
    QFile file;
    if (opened.size() > kMaximumKeyFileSize || !opened.handOverTo(file))
        return keys;
    QString group;
    // The read is capped as well, since the file can grow after its size was checked.
    for (const QByteArray& raw : file.read(kMaximumKeyFileSize).split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Lines before the first group header, without "=" or with nothing before it are skipped.
        // Under "[Context]", "shared = ipc" becomes "Context/shared" with the value "ipc"; a
        // repeated key keeps its last value.
        if (!group.isEmpty() && equals > 0)
            keys.insert(group + QLatin1Char('/') + line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return keys;
}

QHash<QString, QString> keyFileGroup(const QHash<QString, QString>& keys, const QString& name)
{
    QHash<QString, QString> found;
    // The slash keeps "Context" from matching a group called "Contexts".
    const QString prefix = name + QLatin1Char('/');
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        if (it.key().startsWith(prefix))
            found.insert(it.key().mid(prefix.size()), it.value());
    return found;
}

} // namespace korvel

#pragma once
// Key files another program keeps (a desktop entry, a sandbox's .flatpak-info), read without
// ever waiting on one.

#include <QHash>
#include <QString>

namespace korvel {

// The keys of the key file at `path` as "Group/key"; empty when it is missing, is no regular
// file, cannot be read or is larger than a megabyte.
QHash<QString, QString> readKeyFile(const QString& path);

// The keys of one group, without the group's name.
QHash<QString, QString> keyFileGroup(const QHash<QString, QString>& keys, const QString& name);

} // namespace korvel

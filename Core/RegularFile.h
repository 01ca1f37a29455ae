#pragma once
// Reading a data file whole without ever waiting on it: a FIFO, a device or a folder put
// where the file belongs is refused at once, as an unreadable file.

#include <QByteArray>
#include <QString>

#include <optional>

namespace korvel {

// A link at the path: read through, or refused as unreadable (a file of Korvel's own that
// must not lead out of its folder).
enum class LinkAtName { follow, refuse };

// The content of the regular file at `path`; nullopt when it cannot be opened or read or
// is not a regular file, with the reason, as a sentence for the user, in `reason`, and
// `*notRegular` set when it opened as something other than a regular file.
std::optional<QByteArray> readRegularFile(const QString& path, QString& reason, bool* notRegular = nullptr,
                                          LinkAtName link = LinkAtName::follow);

} // namespace korvel

#pragma once
// Showing a file selected in the desktop's file manager.

#include <QString>

namespace korvel {

class LinkOpener;

// Asks "org.freedesktop.FileManager1" on the session bus to show the item selected; when no
// file manager answers, opens the item's parent folder through `links`, which must outlive the
// answer. Returns at once.
void showInFileManager(const QString& path, LinkOpener& links);

} // namespace korvel

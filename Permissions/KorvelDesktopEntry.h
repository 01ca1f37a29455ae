#pragma once
// Korvel as the desktop knows it, for the permission helper's card: its installed desktop
// entry. Reading the entry and writing its icon's image wait on
// the disk: both run on a worker; the icon itself is drawn on the main thread, as Qt's icon
// loader asks.

#include <QImage>
#include <QString>
#include <QUrl>

#include <optional>

namespace korvel {

struct KorvelDesktopEntry {
    QUrl url;         // the entry's file
    QString name;     // its Name; empty for none
    QString iconName; // its Icon: a theme icon's name or a file's path; empty for none
};

// Reads the installed entry; none when Korvel has none. Off the main thread.
std::optional<KorvelDesktopEntry> findKorvelDesktopEntry();

// The entry's icon drawn at `pixels` square; null when there is none. On the main thread.
QImage desktopEntryIcon(const QString& iconName, int pixels);

// Writes `icon` as a PNG in the cache folder for the view to show, and answers its URL; empty
// when it could not be written. Off the main thread.
QUrl writeDesktopEntryIcon(const QImage& icon);

} // namespace korvel

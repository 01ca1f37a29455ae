#pragma once
// Renders the gallery's pages, each a view or a set of components with sample data, into
// images in the light and the dark colour scheme.

#include <QImage>
#include <QString>
#include <QStringList>

namespace korvel::gallery {

enum class Scheme { light, dark };

// The page names, from the .qml files under the gallery's pages/ folder.
QStringList pageNames();
QString schemeName(Scheme scheme);

struct Rendering {
    QImage image;
    // QML errors and warnings while loading and showing the page; empty when it loaded cleanly.
    QStringList errors;
};

// Loads the page in a window of its implicit size and grabs one frame. Needs a platform
// that renders (xcb under Xvfb for the graphical effects; offscreen for the rest).
Rendering renderPage(const QString& name, Scheme scheme);

// Makes the Korvel QML modules and the gallery's singletons known; call once after the
// application exists.
void registerGalleryTypes();

} // namespace korvel::gallery

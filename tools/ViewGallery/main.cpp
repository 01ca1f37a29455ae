// Renders every gallery page in both colour schemes into <folder>/<page>-<scheme>.png.
// Usage: korvel-view-gallery <output folder> [page names…]

#include "tools/ViewGallery/ViewGallery.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

// Returns 2 without an output folder, 1 if at least one image could not be made, and 0 otherwise.
// QML errors are printed but do not affect the result as long as an image is saved.
int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList arguments = application.arguments().mid(1);
    if (arguments.isEmpty()) {
        err << "usage: korvel-view-gallery <output folder> [page names…]\n";
        return 2;
    }
    const QString folder = arguments.first();
    QDir().mkpath(folder);
    korvel::gallery::registerGalleryTypes();
    // Given names are not checked here; one without a page yields a null image and counts as a
    // failure for each scheme.
    const QStringList pages = arguments.size() > 1 ? arguments.mid(1) : korvel::gallery::pageNames();

    int failures = 0;
    for (const QString& page : pages) {
        for (auto scheme : {korvel::gallery::Scheme::light, korvel::gallery::Scheme::dark}) {
            const korvel::gallery::Rendering rendering = korvel::gallery::renderPage(page, scheme);
            for (const QString& error : rendering.errors)
                err << page << ": " << error << "\n";
            // Fills all three places in one call, so a percent sign in the folder name is not
            // taken for a marker.
            const QString path = QStringLiteral("%1/%2-%3.png").arg(folder, page, korvel::gallery::schemeName(scheme));
            if (rendering.image.isNull() || !rendering.image.save(path)) {
                err << page << ": could not render " << path << "\n";
                ++failures;
                continue;
            }
            out << path << "\n";
            out.flush();
        }
    }
    return failures == 0 ? 0 : 1;
}

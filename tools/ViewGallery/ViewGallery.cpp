#include "tools/ViewGallery/ViewGallery.h"

#include "tools/ViewGallery/GallerySamples.h"

#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPalette>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QCursor>
#include <QScreen>
#include <QTimer>


namespace korvel::gallery {

namespace {
const QString pagesPath = QStringLiteral(":/gallery/pages");
// Long enough for the settings springs and view transitions to come to rest.
constexpr int kSettleMilliseconds = 700;

QPalette paletteFor(Scheme scheme)
{
    if (scheme == Scheme::light)
        return QPalette(QColor(0xf6, 0xf5, 0xf4));
    QPalette palette(QColor(0x30, 0x30, 0x30), QColor(0x24, 0x24, 0x24));
    palette.setColor(QPalette::WindowText, QColor(0xf6, 0xf5, 0xf4));
    palette.setColor(QPalette::Text, QColor(0xf6, 0xf5, 0xf4));
    palette.setColor(QPalette::ButtonText, QColor(0xf6, 0xf5, 0xf4));
    return palette;
}
} // namespace

QStringList pageNames()
{
    QStringList names;
    for (const QString& file : QDir(pagesPath).entryList({QStringLiteral("*.qml")}, QDir::Files, QDir::Name))
        names << file.chopped(4);
    return names;
}

QString schemeName(Scheme scheme) { return scheme == Scheme::light ? QStringLiteral("light") : QStringLiteral("dark"); }

void registerGalleryTypes()
{
    qRegisterMetaType<DockGlyphActivity>();
}

Rendering renderPage(const QString& name, Scheme scheme)
{
    Rendering result;
    QGuiApplication::setPalette(paletteFor(scheme));

    // Outlives the view, whose bindings read it until the view is gone.
    GallerySamples samples(scheme == Scheme::dark);
    QQuickView view;
    // The window's own format (with the depth buffer the renderer orders opaque items by), plus alpha.
    QSurfaceFormat format = view.requestedFormat();
    format.setAlphaBufferSize(8);
    view.setFormat(format);
    view.setColor(Qt::transparent);
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.rootContext()->setContextProperty(QStringLiteral("Samples"), &samples);
    // Warnings too: a menu or dialog that finds no window to open in only warns.
    QObject::connect(view.engine(), &QQmlEngine::warnings, view.engine(), [&result](const QList<QQmlError>& warnings) {
        for (const QQmlError& warning : warnings)
            result.errors << warning.toString();
    });
    view.setResizeMode(QQuickView::SizeViewToRootObject);
    view.setSource(QUrl(QStringLiteral("qrc:/gallery/pages/%1.qml").arg(name)));
    for (const QQmlError& error : view.errors())
        result.errors << error.toString();
    if (!view.rootObject())
        return result;
    const QSize size(int(std::ceil(view.rootObject()->width())), int(std::ceil(view.rootObject()->height())));
    view.resize(size);
    // The page is in its window now, so its menus and dialogs can open.
    if (view.rootObject()->metaObject()->indexOfSignal("hosted()") >= 0)
        QMetaObject::invokeMethod(view.rootObject(), "hosted");
    // The pointer rests outside the page so no hover or tooltip shows while it settles.
    QCursor::setPos(view.screen(), QPoint(view.screen()->geometry().right(), view.screen()->geometry().bottom()));
    view.show();

    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The first frame shows the page; the grab waits until its entry animations (page
    // switches, springs) have settled.
    bool shown = false;
    QObject::connect(&view, &QQuickWindow::frameSwapped, &loop, [&] {
        if (shown)
            return;
        shown = true;
        QTimer::singleShot(kSettleMilliseconds, &loop, &QEventLoop::quit);
    });
    timeout.start(10000);
    QTimer::singleShot(1200, &view, [&] { view.update(); });
    loop.exec();
    result.image = view.grabWindow();
    return result;
}

} // namespace korvel::gallery

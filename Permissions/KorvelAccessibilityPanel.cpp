/*
 * Provides the helper object that the QML view reads and calls, and the window that loads this
 * view. The helper starts with the application data it is given; findThisApplication() then looks
 * up the desktop entry on a worker, and show() takes over its address and name and sends the icon
 * back to the same worker to be written. appChanged() is emitted after each of these two updates,
 * so the view fills in step by step. The view's actions are passed on to the callbacks supplied at
 * construction.
 */
#include "Permissions/KorvelAccessibilityPanel.h"

#include "Core/Log.h"
#include "Core/SerialWorker.h"
#include "Permissions/KorvelAccessibilityController.h"
#include "Permissions/KorvelAccessibilityPermission.h"
#include "Permissions/KorvelDesktopEntry.h"
#include "Rendering/Design/Menus/SharedToolTip.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QSurfaceFormat>

namespace korvel {

KorvelAccessibilityHelper::KorvelAccessibilityHelper(KorvelAccessibilityState& state, App app, Actions actions,
                                                     QObject* parent)
    : QObject(parent), m_state(state), m_app(std::move(app)), m_actions(std::move(actions))
{
}

// Defined here because the header only forward-declares SerialWorker, and destroying the
// unique_ptr needs the complete type.
KorvelAccessibilityHelper::~KorvelAccessibilityHelper() = default;

QString KorvelAccessibilityHelper::listName() const { return KorvelAccessibilityPermission::listName(); }

void KorvelAccessibilityHelper::openSettings()
{
    // Each of the three actions may be left unset; the call then does nothing.
    if (m_actions.openSettings)
        m_actions.openSettings();
}

void KorvelAccessibilityHelper::dismiss()
{
    if (m_actions.dismiss)
        m_actions.dismiss();
}

void KorvelAccessibilityHelper::showInFileManager(const QString& path)
{
    if (m_actions.showInFileManager)
        m_actions.showInFileManager(path);
}

KorvelAccessibilityHelper::App KorvelAccessibilityHelper::runningExecutable()
{
    return {QUrl::fromLocalFile(QCoreApplication::applicationFilePath()), QStringLiteral("Korvel"), {}};
}

void KorvelAccessibilityHelper::findThisApplication()
{
    if (!m_worker)
        m_worker = std::make_unique<SerialWorker>(QStringLiteral("accessibility helper"));
    // The lookup captures nothing, so the work itself does not touch the helper; its members
    // change only in the result callback.
    m_worker->run([] { return findKorvelDesktopEntry(); }, this,
                  [this](Outcome<std::optional<KorvelDesktopEntry>> found) {
                      // When no entry is found, the data given at construction stays in place.
                      if (found.get())
                          show(*found.get());
                  });
}

// Needs the worker made by findThisApplication(), which is the caller here.
void KorvelAccessibilityHelper::show(const KorvelDesktopEntry& entry)
{
    m_app.url = entry.url;
    if (!entry.name.isEmpty())
        m_app.name = entry.name;
    // Emitted before the icon is dealt with, so the address and name do not wait for the image to
    // be written.
    emit appChanged();
    // The view shows the icon through an image URL: a PNG in the cache folder, written on the
    // worker.
    const QImage icon = desktopEntryIcon(entry.iconName, 108);
    // A missing icon leaves the icon address as it was; the same holds below when writing yields
    // an empty address.
    if (icon.isNull())
        return;
    m_worker->run([icon] { return writeDesktopEntryIcon(icon); }, this, [this](Outcome<QUrl> written) {
        if (written.get().isEmpty())
            return;
        m_app.icon = written.get();
        emit appChanged();
    });
}

KorvelAccessibilityPanel::KorvelAccessibilityPanel(KorvelAccessibilityState& state,
                                                   KorvelAccessibilityHelper::App app,
                                                   KorvelAccessibilityHelper::Actions actions, bool translucent)
    : m_helper(state, std::move(app), std::move(actions))
{
    setTitle(QCoreApplication::translate("KorvelAccessibility", "Korvel Accessibility"));
    setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    if (translucent) {
        // The alpha channel has to be requested before the native window is created, as a later
        // format change has no effect on it.
        QSurfaceFormat surface = format();
        surface.setAlphaBufferSize(8);
        setFormat(surface);
        setColor(Qt::transparent);
    } else {
        setColor(QColor::fromRgbF(0.035f, 0.03f, 0.029f));
    }
    const QSizeF panelSize = KorvelAccessibilityController::panelSize;
    resize(panelSize.toSize());
    setResizeMode(QQuickView::SizeRootObjectToView);
    // Initial properties, like the import path and the tool tip set up below, must be in place
    // before setSource(), which creates the root object.
    setInitialProperties({{QStringLiteral("helper"), QVariant::fromValue<QObject*>(&m_helper)},
                          {QStringLiteral("opaque"), !translucent}});
    engine()->addImportPath(QStringLiteral("qrc:/"));
    useKorvelToolTip(*engine());
    setSource(QUrl(QStringLiteral("qrc:/Korvel/Permissions/KorvelAccessibilityView.qml")));
    // A failed load is not fatal: the messages are collected one per line for loadError() and
    // logged, and the window exists without its content.
    if (status() == QQuickView::Error) {
        for (const QQmlError& error : errors())
            m_loadError += error.toString() + QLatin1Char('\n');
        qCWarning(lcApp, "The permission helper did not load: %s", qPrintable(m_loadError));
    }
}

void KorvelAccessibilityPanel::orderFront()
{
    show();
    raise();
    // Without the keyboard focus, Escape would not reach keyPressEvent().
    requestActivate();
}

void KorvelAccessibilityPanel::keyPressEvent(QKeyEvent* event)
{
    // Plain Escape is taken before the QML items see it and is accepted even when no callback is
    // set. With a modifier held it goes to the view like other keys.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        if (onCancel)
            onCancel();
        return;
    }
    QQuickView::keyPressEvent(event);
}

} // namespace korvel

#include "moc_KorvelAccessibilityPanel.cpp"

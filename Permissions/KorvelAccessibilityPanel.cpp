#include "Permissions/KorvelAccessibilityPanel.h"

#include "Core/Log.h"
#include "Permissions/KorvelAccessibilityController.h"
#include "Permissions/KorvelAccessibilityPermission.h"
#include "Platform/ApplicationIdentity.h"
#include "Platform/KeyFile.h"
#include "Rendering/Design/Menus/SharedToolTip.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QSurfaceFormat>

namespace korvel {

KorvelAccessibilityHelper::KorvelAccessibilityHelper(KorvelAccessibilityState& state, App app, Actions actions,
                                                     QObject* parent)
    : QObject(parent), m_state(state), m_app(std::move(app)), m_actions(std::move(actions))
{
}

QString KorvelAccessibilityHelper::listName() const { return KorvelAccessibilityPermission::listName(); }

void KorvelAccessibilityHelper::openSettings()
{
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

KorvelAccessibilityHelper::App KorvelAccessibilityHelper::thisApplication()
{
    App app{QUrl::fromLocalFile(QCoreApplication::applicationFilePath()), QStringLiteral("Korvel"), {}};
    const QString entryPath = QStandardPaths::locate(QStandardPaths::ApplicationsLocation,
                                                     QLatin1String(kDesktopID) + QLatin1String(".desktop"));
    if (entryPath.isEmpty())
        return app;
    app.url = QUrl::fromLocalFile(QFileInfo(entryPath).absoluteFilePath());
    const QHash<QString, QString> entry = keyFileGroup(readKeyFile(entryPath), QStringLiteral("Desktop Entry"));
    const QString name = entry.value(QStringLiteral("Name"));
    if (!name.isEmpty())
        app.name = name;
    const QString iconName = entry.value(QStringLiteral("Icon"));
    if (!iconName.isEmpty()) {
        const QIcon icon = QFileInfo(iconName).isAbsolute() ? QIcon(iconName) : QIcon::fromTheme(iconName);
        if (!icon.isNull()) {
            // The view shows it through an image URL; a PNG in the cache folder serves.
            const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
            const QString path = cache + QStringLiteral("/accessibility-app-icon.png");
            if (QDir().mkpath(cache) && icon.pixmap(QSize(108, 108)).save(path, "PNG"))
                app.icon = QUrl::fromLocalFile(path);
        }
    }
    return app;
}

KorvelAccessibilityPanel::KorvelAccessibilityPanel(KorvelAccessibilityState& state,
                                                   KorvelAccessibilityHelper::App app,
                                                   KorvelAccessibilityHelper::Actions actions, bool translucent)
    : m_helper(state, std::move(app), std::move(actions))
{
    setTitle(QCoreApplication::translate("KorvelAccessibility", "Korvel Accessibility"));
    setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    if (translucent) {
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
    setInitialProperties({{QStringLiteral("helper"), QVariant::fromValue<QObject*>(&m_helper)},
                          {QStringLiteral("opaque"), !translucent}});
    engine()->addImportPath(QStringLiteral("qrc:/"));
    useKorvelToolTip(*engine());
    setSource(QUrl(QStringLiteral("qrc:/Korvel/Permissions/KorvelAccessibilityView.qml")));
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
    requestActivate();
}

void KorvelAccessibilityPanel::keyPressEvent(QKeyEvent* event)
{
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

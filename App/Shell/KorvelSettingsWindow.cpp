/*
 * Hosts the settings QML in one view and keeps its height in step with the page shown. The
 * constructor sets the view's properties, loads it, derives size limits from the primary screen
 * and restores the stored geometry. From then on the controller reports content heights through a
 * callback into resize(), which turns them into a window frame by way of
 * settings_window::resizedFrame. show() arms one extra fit that eventFilter() performs at the
 * first exposure, and hiding the window stores its geometry.
 */
#include "App/Shell/KorvelSettingsWindow.h"

#include "App/Shell/KorvelSettingsWindowSize.h"
#include "Core/Log.h"
#include "Core/UserDefaults.h"
#include "Rendering/Design/Surfaces/GlassFill.h"
#include "Rendering/Design/Menus/SharedToolTip.h"
#include "Rendering/Design/WindowStyle/ClosableView.h"
#include "Settings/KorvelSettingsController.h"
#include "Updates/KorvelUpdateController.h"

#include <QEvent>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>

namespace korvel {

namespace {
const QString kGeometryKey = QStringLiteral("KorvelCompactSettingsV3");
}

KorvelSettingsWindow::KorvelSettingsWindow(UserDefaults& defaults, KorvelSettingsController& controller,
                                           std::array<QObject*, 3> shortcuts, KorvelUpdateController& updates,
                                           const QVariantMap& pageContent,
                                           QObject* parent)
    : QObject(parent), m_defaults(defaults), m_controller(controller),
      m_window(std::make_unique<ClosableView>())
{
    QQuickView& window = *m_window;
    window.setTitle(tr("Korvel Settings"));
    // Opaque: without the compositor's blur, a translucent backdrop lets the text of the
    // windows behind run through the pages.
    window.setColor(GlassFill::opaqueBackdropFill());
    window.setResizeMode(QQuickView::SizeRootObjectToView);
    QVariantMap properties = pageContent;
    // Inserted after the copy of pageContent, so an entry there with one of these names is
    // replaced.
    properties.insert(QStringLiteral("controller"), QVariant::fromValue<QObject*>(&controller));
    properties.insert(QStringLiteral("clipboardShortcut"), QVariant::fromValue(shortcuts[0]));
    properties.insert(QStringLiteral("meetingSearchShortcut"), QVariant::fromValue(shortcuts[1]));
    properties.insert(QStringLiteral("markMomentShortcut"), QVariant::fromValue(shortcuts[2]));
    properties.insert(QStringLiteral("updates"), QVariant::fromValue<QObject*>(&updates));
    // Has to come before setSource(), which creates the root object with these values; properties
    // set later would miss its first bindings.
    window.setInitialProperties(properties);
    window.engine()->addImportPath(QStringLiteral("qrc:/"));
    useKorvelToolTip(*window.engine());
    window.setSource(QUrl(QStringLiteral("qrc:/Korvel/App/Shell/KorvelSettingsWindowView.qml")));
    if (window.status() == QQuickView::Error) {
        for (const QQmlError& error : window.errors())
            m_loadError += error.toString() + QLatin1Char('\n');
        // The window stays usable as an empty view, and the same text remains available from
        // loadError().
        qCWarning(lcApp, "The settings view did not load: %s", qPrintable(m_loadError));
    } else {
        // Connected by signature string because showWhatsNew is a signal of the QML root, which
        // has no C++ member to point to. After a failed load there is no root object, hence the
        // branch.
        connect(window.rootObject(), SIGNAL(showWhatsNew()), this, SIGNAL(whatsNewRequested()));
    }

    QScreen* screen = QGuiApplication::primaryScreen();
    const auto size = settings_window::initialSize(
        screen ? std::optional<int>(screen->availableGeometry().height()) : std::nullopt);
    // Equal minimum and maximum widths fix the width, so only the height can change.
    window.setMinimumSize(QSize(settings_window::contentWidth, size.minimumHeight));
    window.setMaximumSize(QSize(settings_window::contentWidth, size.maximumHeight));
    window.resize(settings_window::contentWidth, size.height);
    // The stored height is clamped to the limits of the present screen: with 1080 available pixels
    // the maximum is 1048, so a stored 1200 becomes 1048. A frame that does not meet the primary
    // screen's available area is not applied.
    if (const auto stored = defaults.value(kGeometryKey); stored && stored->is_object()) {
        const QRect frame(int(json::numberOr(*stored, "x", 0)), int(json::numberOr(*stored, "y", 0)),
                          settings_window::contentWidth, int(json::numberOr(*stored, "height", size.height)));
        if (screen && screen->availableGeometry().intersects(frame))
            window.setGeometry(frame.x(), frame.y(), frame.width(),
                               std::clamp(frame.height(), size.minimumHeight, size.maximumHeight));
    } else if (screen) {
        // With an area of 1920 by 1080 at the origin and a height of 712, the centre (959, 539)
        // gives the position (667, 183).
        const QRect area = screen->availableGeometry();
        window.setPosition(area.center() - QPoint(settings_window::contentWidth / 2, size.height / 2));
    }
    controller.setHeightCallback([this](double height, bool animated) { resize(height, animated); });
    connect(&window, &QWindow::visibleChanged, this, [this](bool visible) {
        if (!visible)
            saveGeometry();
    });
    // Lets eventFilter() see the view's expose events, which are not signalled otherwise.
    window.installEventFilter(this);
}

KorvelSettingsWindow::~KorvelSettingsWindow() = default;

void KorvelSettingsWindow::show()
{
    // A window already on screen has its frame, so showing it again only raises it and keeps a
    // height the user chose.
    m_fitWhenExposed = !m_window->isExposed();
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}

// The page's height was reported before the window had a frame, placed where it was stored
// or last left: it is fitted to the screen once the window manager has framed it.
bool KorvelSettingsWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Expose events also arrive when a window stops being exposed, so isExposed() is checked as
    // well.
    if (event->type() == QEvent::Expose && m_fitWhenExposed && m_window->isExposed()) {
        // Cleared before resizing, so expose events caused by the new size do not start another
        // fit.
        m_fitWhenExposed = false;
        if (const auto height = settings_height::preferredHeight(m_controller.measuredHeights(), m_controller.page()))
            resize(*height, false);
    }
    // The base class returns false, so the view still handles the event itself.
    return QObject::eventFilter(watched, event);
}

// Works in frame coordinates, title bar included, because that is what has to fit the screen, then
// takes the chrome off again for the calls that size the content.
void KorvelSettingsWindow::resize(double contentHeight, bool)
{
    QScreen* screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect frame = m_window->frameGeometry();
    // A frame 749 high around content of 712 gives 37; before the window manager has framed the
    // window this is 0.
    const int chrome = frame.height() - m_window->height();
    const QRect area = screen->availableGeometry();
    // The 32 matches the inset of 16 at top and bottom in resizedFrame(). With 1080 available and
    // 37 of chrome the content may reach 1011, but the maximum never drops below the minimum.
    m_window->setMaximumHeight(std::max(m_window->minimumHeight(), area.height() - 32 - chrome));
    const auto resized = settings_window::resizedFrame(frame, chrome, contentHeight, m_window->minimumHeight(), area);
    if (!resized)
        return;
    // A size alone where the top stays, so the window manager has no position to place again.
    if (resized->top() == frame.top())
        m_window->resize(m_window->width(), resized->height() - chrome);
    else
        m_window->setGeometry(m_window->x(), resized->y() + (m_window->y() - frame.y()), m_window->width(),
                              resized->height() - chrome);
}

void KorvelSettingsWindow::saveGeometry()
{
    // Position and height are those of the content without its frame, just as setGeometry() takes
    // them on restoring, so the window does not creep by a title bar each time.
    Json geometry = Json::object();
    geometry["x"] = m_window->x();
    geometry["y"] = m_window->y();
    geometry["height"] = m_window->height();
    m_defaults.setValue(kGeometryKey, geometry);
}

} // namespace korvel

#include "moc_KorvelSettingsWindow.cpp"

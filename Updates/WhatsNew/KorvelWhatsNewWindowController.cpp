/*
 * Shows the what's-new picture and view in a fixed-size window centred on the screen. The first
 * show() calls makeWindow(), which takes the screen area and the hero picture and loads the view;
 * later calls reuse that window, with its first size. The view's two signals and the close key
 * come back to tryMeetings() and dismiss(), which close the window but keep the object.
 */
#include "Updates/WhatsNew/KorvelWhatsNewWindowController.h"

#include "Core/Log.h"
#include "Rendering/Design/WindowStyle/ClosableView.h"
#include "Updates/WhatsNew/KorvelWhatsNewHero.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>

#include <cmath>

namespace korvel {

namespace {

constexpr const char* kHeroProvider = "whatsnew";

class HeroProvider final : public QQuickImageProvider {
public:
    explicit HeroProvider(QImage image) : QQuickImageProvider(QQuickImageProvider::Image), m_image(std::move(image)) {}
    // Ignores the id and the requested size: the one picture is returned at its own size, which is
    // reported when asked for.
    QImage requestImage(const QString&, QSize* size, const QSize&) override
    {
        if (size)
            *size = m_image.size();
        return m_image;
    }

private:
    QImage m_image;
};

std::optional<QRect> screenUnderPointer()
{
    // screenAt() gives null when the pointer is on no screen; the primary screen then stands in,
    // and with no screen at all windowFrame() uses its own fallback area.
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    return screen->availableGeometry();
}

} // namespace

QRect KorvelWhatsNewWindowController::windowFrame(const std::optional<QRect>& screenArea)
{
    const QRect area = screenArea.value_or(noScreenArea).adjusted(kInset, kInset, -kInset, -kInset);
    // On a screen smaller than the two insets the width or height goes negative, and the lower
    // bound of 1 keeps the size valid.
    const QSize size(std::max(1, std::min(area.width(), kLargestSize.width())),
                     std::max(1, std::min(area.height(), kLargestSize.height())));
    // Exact halves, as a centred frame in floating point would be, rounded down.
    const double x = area.x() + area.width() / 2.0 - size.width() / 2.0;
    const double y = area.y() + area.height() / 2.0 - size.height() / 2.0;
    // floor() rounds towards the left and top even at negative coordinates, where a plain cast
    // would not. An inset area at x -101, 101 wide, with a window 100 wide gives -100.5 and so
    // -101; the cast would give -100.
    return {QPoint(int(std::floor(x)), int(std::floor(y))), size};
}

KorvelWhatsNewWindowController::KorvelWhatsNewWindowController(Parts parts, QObject* parent)
    : QObject(parent), m_parts(std::move(parts))
{
    // Filled in here so that makeWindow() can call the function without testing it.
    if (!m_parts.screenArea)
        m_parts.screenArea = screenUnderPointer;
    if (m_parts.heroFolder.isEmpty())
        m_parts.heroFolder = QString::fromLatin1(KorvelWhatsNewHero::kResourceFolder);
}

KorvelWhatsNewWindowController::~KorvelWhatsNewWindowController() = default;

QQuickView* KorvelWhatsNewWindowController::window() const
{
    return m_window.get();
}

bool KorvelWhatsNewWindowController::isVisible() const
{
    return m_window && m_window->isVisible();
}

void KorvelWhatsNewWindowController::makeWindow()
{
    auto window = std::make_unique<ClosableView>();
    // A weak pointer, so a key press after the controller is gone does nothing.
    const QPointer<KorvelWhatsNewWindowController> self(this);
    window->onCloseKey = [self] {
        if (self)
            self->dismiss();
    };
    const QRect frame = windowFrame(m_parts.screenArea());
    window->setTitle(QCoreApplication::translate("KorvelWhatsNew", "New in Korvel"));
    window->setFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Equal minimum and maximum sizes keep the user from resizing the window.
    window->setMinimumSize(frame.size());
    window->setMaximumSize(frame.size());
    window->resize(frame.size());
    window->setPosition(frame.topLeft());
    window->setColor(QColor::fromRgbF(0.035f, 0.03f, 0.029f));
    window->setResizeMode(QQuickView::SizeRootObjectToView);

    const std::optional<QImage> hero = KorvelWhatsNewHero::image(m_parts.languageCode, m_parts.heroFolder);
    // The engine takes ownership of the provider. It is registered before setSource(), because the
    // view may ask for the picture while loading.
    if (hero)
        window->engine()->addImageProvider(QString::fromLatin1(kHeroProvider), new HeroProvider(*hero));
    window->setInitialProperties(
        {{QStringLiteral("hero"),
          hero ? QUrl(QStringLiteral("image://%1/hero").arg(QString::fromLatin1(kHeroProvider))) : QUrl()}});
    window->engine()->addImportPath(QStringLiteral("qrc:/"));
    window->setSource(QUrl(QStringLiteral("qrc:/Korvel/Updates/WhatsNew/KorvelWhatsNewView.qml")));
    if (window->status() == QQuickView::Error) {
        for (const QQmlError& error : window->errors())
            m_loadError += error.toString() + QLatin1Char('\n');
        qCWarning(lcApp, "The what's-new view did not load: %s", qPrintable(m_loadError));
    }
    // The view's buttons: the window closes before the agenda opens.
    if (QQuickItem* root = window->rootObject()) {
        connect(root, SIGNAL(tryMeetings()), this, SLOT(tryMeetings()));
        connect(root, SIGNAL(dismiss()), this, SLOT(dismiss()));
    }
    m_window = std::move(window);
}

bool KorvelWhatsNewWindowController::show()
{
    if (!m_window)
        makeWindow();
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
    // Reports what the window says after the request, not merely that show() was called.
    return m_window->isVisible();
}

void KorvelWhatsNewWindowController::tryMeetings()
{
    dismiss();
    emit tryMeetingsChosen();
}

// Does nothing before the first show(). Closing only hides the window, so the next show() brings
// back the same one.
void KorvelWhatsNewWindowController::dismiss()
{
    if (m_window)
        m_window->close();
}

} // namespace korvel

#include "moc_KorvelWhatsNewWindowController.cpp"

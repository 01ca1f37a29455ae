/*
 * Builds the permission helper on the first show() and keeps it for later sessions. The controller
 * gets its view of the desktop as callbacks, which read the settings window's frame and the
 * screens afresh at each call. Its panel also comes from a callback, which wires the buttons back
 * to the controller and asks for blur. The controller's dismissed signal is passed on as this
 * object's own.
 */
#include "App/Shell/KorvelAccessibilityGuidance.h"

#include "App/Shell/GlassWindowBlur.h"
#include "Core/Clock.h"
#include "Permissions/KorvelAccessibilityController.h"
#include "Permissions/KorvelAccessibilityPanel.h"
#include "Platform/FileManager/FileManager.h"
#include "Platform/SystemSettings/SystemSettings.h"

#include <QGuiApplication>
#include <QScreen>

namespace korvel {

// Origin and size are both divided: at ratio 2, a frame at (200, 100) sized 800 by 600 becomes
// (100, 50) sized 400 by 300.
QRectF deviceIndependentFrame(const QRect& devicePixels, double devicePixelRatio)
{
    return QRectF(QPointF(devicePixels.topLeft()) / devicePixelRatio, QSizeF(devicePixels.size()) / devicePixelRatio);
}

KorvelAccessibilityGuidance::KorvelAccessibilityGuidance(BackgroundBlur& blur, LinkOpener& links, QObject* parent)
    : QObject(parent), m_blur(blur), m_links(links)
{
}

// Defined here, where the controller's type is complete, because the unique_ptr has to delete it.
KorvelAccessibilityGuidance::~KorvelAccessibilityGuidance() = default;

void KorvelAccessibilityGuidance::show() { controller().show(); }

// Asks the member directly, so a query before the first show() answers false without making the
// helper.
bool KorvelAccessibilityGuidance::isPresented() const { return m_controller && m_controller->isPresented(); }

KorvelAccessibilityController& KorvelAccessibilityGuidance::controller()
{
    if (m_controller)
        return *m_controller;
    KorvelAccessibilityController::Parts parts;
    parts.isTrusted = isSyntheticInputTrusted;
    parts.openSettingsPane = openSystemSettings;
    parts.settingsWindowFrame = []() -> std::optional<QRectF> {
        const std::optional<QRect> frame = frontWindowFrame(systemSettingsProcesses());
        if (!frame)
            return std::nullopt;
        // The primary screen's ratio is applied whichever screen the window is on; without a
        // primary screen the frame passes unscaled.
        const QScreen* primary = QGuiApplication::primaryScreen();
        return deviceIndependentFrame(*frame, primary ? primary->devicePixelRatio() : 1);
    };
    parts.screens = [] {
        std::vector<AccessibilityScreen> screens;
        const QScreen* primary = QGuiApplication::primaryScreen();
        for (QScreen* screen : QGuiApplication::screens())
            screens.push_back({QRectF(screen->geometry()), QRectF(screen->availableGeometry()), screen == primary});
        return screens;
    };
    parts.makePanel = [this](KorvelAccessibilityController& controller) {
        KorvelAccessibilityHelper::Actions actions{
            .openSettings = [&controller] { controller.openSettings(); },
            .dismiss = [&controller] { controller.dismiss(); },
            .showInFileManager = [links = &m_links](const QString& path) { showInFileManager(path, *links); },
        };
        auto panel = std::make_unique<KorvelAccessibilityPanel>(
            controller.state(), KorvelAccessibilityHelper::runningExecutable(), std::move(actions), isCompositing());
        panel->helper().findThisApplication();
        // Done before the panel is handed over, as its alpha channel must be chosen before it is
        // first shown.
        blurBehindGlassWindow(*panel, m_blur);
        return panel;
    };
    m_controller = std::make_unique<KorvelAccessibilityController>(std::move(parts), QtScheduler::shared());
    connect(m_controller.get(), &KorvelAccessibilityController::dismissed, this,
            &KorvelAccessibilityGuidance::dismissed);
    return *m_controller;
}

} // namespace korvel

#include "moc_KorvelAccessibilityGuidance.cpp"

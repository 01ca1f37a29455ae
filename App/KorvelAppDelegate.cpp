#include "App/KorvelAppDelegate.h"

#include "App/Feedback/KorvelFeedback.h"
#include "App/Model/KorvelModel.h"
#include "App/PlatformServices.h"
#include "App/Preferences/KorvelDisplayPreferences.h"
#include "App/Rail/KorvelPanel.h"
#include "App/Rail/KorvelRails.h"

#include "Core/Log.h"
#include "Modules/FileTray/FileTrayDragSessionHost.h"
#include "Rendering/FileDrag/FileDragDetector.h"

#include <QGuiApplication>

namespace korvel {

KorvelAppDelegate::KorvelAppDelegate(UserDefaults& standardDefaults, PlatformServices& services, QObject* parent)
    : QObject(parent),
      m_services(services),
      m_model(std::make_unique<KorvelModel>(standardDefaults,
                                            std::make_unique<KorvelStoreFactory>(&services.feedback()))),
      m_displays(std::make_unique<KorvelDisplayPreferences>(standardDefaults))
{
}

KorvelAppDelegate::~KorvelAppDelegate()
{
    m_rails.reset();
}

void KorvelAppDelegate::applicationDidFinishLaunching()
{
    if (m_launched)
        return;
    m_launched = true;
    DisplayServer& server = m_services.displayServer();
    KorvelRailController::Environment environment;
    environment.haptic = [this](HapticAction action) { m_services.feedback().haptic(action, m_model->preferences()); };
    // The other shell hooks answer false until their windows and menus exist.
    KorvelRails::Hooks hooks;
    hooks.hasModalWindow = [] { return QGuiApplication::modalWindow() != nullptr; };
    auto detector = std::make_shared<FileDragDetector>(m_services.dragPasteboard());
    hooks.fileDrag = [detector](std::optional<PointerEventType> type, bool buttonPressed, bool suppressed) {
        return detector->update(type, buttonPressed ? 1u : 0u, suppressed);
    };
    hooks.clearFileSelection = [] { return clearFileTraySelection(); };
    m_rails = std::make_unique<KorvelRails>(
        *m_model, *m_displays, server, [&server] { return std::make_unique<KorvelPanel>(server); },
        std::move(environment), std::move(hooks));
    m_rails->start();
    m_rails->followPresence(m_services.sessionPresence());
    qCInfo(lcApp, "Korvel started.");
}

void KorvelAppDelegate::applicationWillTerminate()
{
    m_launched = false;
    if (m_rails)
        m_rails->closeAll();
}

void KorvelAppDelegate::showSettings()
{
    emit settingsRequested();
}

void KorvelAppDelegate::showKorvel()
{
    if (!m_rails || !m_rails->showKorvel())
        showSettings();
}

void KorvelAppDelegate::togglePin()
{
    if (!m_rails || !m_rails->togglePin())
        showSettings();
}

void KorvelAppDelegate::showModule(const QString& moduleID)
{
    if (!m_rails || !m_rails->showModule(moduleID))
        showSettings();
}

} // namespace korvel

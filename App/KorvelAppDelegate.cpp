#include "App/KorvelAppDelegate.h"

#include "App/Feedback/KorvelFeedback.h"
#include "App/LoginItem/AutostartLoginItem.h"
#include "App/LoginItem/KorvelLoginItemController.h"
#include "App/Model/KorvelModel.h"
#include "App/Composition/KorvelStoreFactory.h"
#include "App/Composition/PlatformServices.h"
#include "App/Preferences/KorvelDisplayPreferences.h"
#include "App/Preferences/KorvelPreferences.h"
#include "App/Preferences/LanguageOverride.h"
#include "App/Rail/KorvelPanel.h"
#include "App/Rail/KorvelRails.h"
#include "App/Shell/GlassWindowBlur.h"
#include "App/Shell/KorvelAccessibilityGuidance.h"
#include "App/Shell/KorvelCallDetection.h"
#include "App/Shell/KorvelHotKeys.h"
#include "App/Shell/KorvelPasteFlow.h"
#include "App/Shell/KorvelQuitAlert.h"
#include "App/Shell/KorvelQuitController.h"
#include "App/Shell/KorvelQuitStores.h"
#include "App/Shell/KorvelSettingsWindow.h"
#include "App/Shell/KorvelStatusItem.h"
#include "App/Shell/KorvelWhatsNew.h"
#include "Core/Clock.h"
#include "Core/Log.h"
#include "Core/NotificationCenter.h"
#include "Meetings/CallDetection/MeetingCallDetector.h"
#include "Meetings/Detail/MeetingDetailServices.h"
#include "Meetings/Views/MeetingIntelligenceSettingsModel.h"
#include "Meetings/Questions/MeetingAskModel.h"
#include "Meetings/Questions/MeetingQuestionAnswerer.h"
#include "Meetings/Recording/MeetingRecordingPreferences.h"
#include "Meetings/Recording/MeetingScheduledRecordingController.h"
#include "Meetings/Detail/MeetingNotesAvailability.h"
#include "Meetings/Detail/MeetingReminderReviewModel.h"
#include "Modules/Reminders/MeetingReminder/MeetingReminderController.h"
#include "Meetings/Search/MeetingSearchController.h"
#include "Meetings/Store/MeetingStore.h"
#include "Modules/Clipboard/ClipboardStore.h"
#include "Modules/Recorder/RecorderStore.h"
#include "Modules/Recorder/VoiceRecorderStore.h"
#include "Modules/Reminders/LocalRemindersStore.h"
#include "Modules/Reminders/RemindersNotifications.h"
#include "Onboarding/KorvelOnboardingWindow.h"
#include "Onboarding/KorvelOnboardingWindowController.h"
#include "Onboarding/KorvelSupportLinks.h"
#include "Platform/Speech/MeetingSpeechEngine.h"
#include "Platform/UserAccount.h"
#include "App/Rail/Activity/DockActivity.h"
#include "Rendering/Design/CalculatorGlyph.h"
#include "Rendering/Design/DockSymbols.h"
#include "Settings/KorvelSettingsController.h"
#include "Settings/Korvlets/KorvelAppLanguage.h"
#include "Settings/Korvlets/KorvelDisplaySettingsModel.h"
#include "Settings/Pages/KorvelFeedbackPreview.h"
#include "Settings/Pages/KorvelSpeechModelStatus.h"
#include "Generated/KorvelVersion.h"
#include "Updates/KorvelUpdateController.h"
#include "Updates/KorvelUpdateKeys.h"
#include "Updates/KorvelUpdatePrompt.h"
#include "Platform/Updater/ReleaseLayout.h"
#include "Modules/FileTray/FileTrayDragSessionHost.h"
#include "App/Rail/FileDrag/FileDragDetector.h"

#include <QApplication>
#include <QLocale>
#include <QPalette>
#include <QPointer>
#include <QQmlEngine>
#include <QWindow>
#include <QScreen>
#include <QTimer>

namespace korvel {

namespace {

// What autostart and a relaunch start: inside the per-user release layout the stable
// launcher, since the running program's own path names a release a later update removes.
QString launchPath()
{
    return ReleaseLayout::forThisAccount().launchPath(QCoreApplication::applicationFilePath());
}

KorvelOnboardingGate seededGate(UserDefaults& defaults)
{
    KorvelOnboardingGate gate(defaults);
    gate.seed();
    return gate;
}

} // namespace

KorvelAppDelegate::KorvelAppDelegate(UserDefaults& standardDefaults, PlatformServices& services, QObject* parent)
    : QObject(parent),
      m_defaults(standardDefaults),
      m_services(services),
      m_hadPriorLaunch(standardDefaults.boolOr(QString::fromLatin1(updates::kHasLaunchedBeforeKey), false)),
      m_onboardingGate(seededGate(standardDefaults)),
      m_model(std::make_unique<KorvelModel>(standardDefaults,
                                            std::make_unique<KorvelStoreFactory>(services))),
      m_displays(std::make_unique<KorvelDisplayPreferences>(standardDefaults)),
      m_loginItemService(std::make_unique<AutostartLoginItem>(launchPath())),
      m_loginItem(std::make_unique<KorvelLoginItemController>(standardDefaults, *m_loginItemService))
{
    m_accessibilityGuidance = std::make_unique<KorvelAccessibilityGuidance>(services.backgroundBlur());
    m_pasteFlow = std::make_unique<KorvelPasteFlow>(services.desktopWindows(), services.clipboardReader(),
                                                    m_model->clipboard(), *m_accessibilityGuidance);
    m_hotKeys = std::make_unique<KorvelHotKeys>(standardDefaults, services.globalHotKeys());

    m_callDetector = std::make_unique<MeetingCallDetector>(
        std::make_unique<MeetingAudioProcessMonitor>(services.audioInputClients(), services.runningApplications()),
        SystemClock::shared(), QtScheduler::shared());

    m_quitStores = std::make_unique<KorvelQuitStores>(m_model->meetings(), m_model->recorder());
    // Someone asked for the reminders: the module joins the rail.
    NotificationCenter::shared().observe(kShowRemindersNotification, this, [this](const QVariant&) {
        m_model->preferences().setEnabled(true, QStringLiteral("reminders"));
    });
    m_quit = std::make_unique<KorvelQuitController>(*m_quitStores, showQuitAlert, QtScheduler::shared());
    connect(m_quit.get(), &KorvelQuitController::quitConfirmed, this, &KorvelAppDelegate::terminateRequested);
}

KorvelAppDelegate::~KorvelAppDelegate()
{
    // What reads the rails goes before them.
    m_whatsNew.reset();
    m_pasteFlow->setRails(nullptr);
    m_rails.reset();
    // Its view shows objects declared after it (login item, previews, speech status).
    m_settingsWindow.reset();
}

void KorvelAppDelegate::start()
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
    hooks.cancelPendingPaste = [this] { m_pasteFlow->cancel(); };
    hooks.rememberPasteDestination = [this] { m_pasteFlow->rememberDestination(); };
    auto detector = std::make_shared<FileDragDetector>(m_services.dragPasteboard());
    hooks.fileDrag = [detector](std::optional<PointerEventType> type, bool buttonPressed, bool suppressed) {
        return detector->update(type, buttonPressed ? 1u : 0u, suppressed);
    };
    hooks.clearFileSelection = [] { return clearFileTraySelection(); };
    hooks.accessibilityPanelPresented = [this] { return m_accessibilityGuidance->isPresented(); };
    hooks.onboardingHoldsRail = [this] { return m_onboardingWindow && m_onboardingWindow->holdsRail(); };
    m_rails = std::make_unique<KorvelRails>(
        *m_model, *m_displays, server,
        [this, &server, &blur = m_services.backgroundBlur()] {
            return std::make_unique<KorvelPanel>(server, &blur, &m_services.desktopWindows());
        },
        std::move(environment), std::move(hooks));
    m_rails->start();
    m_pasteFlow->setRails(m_rails.get());
    createStatusItem();
    meetingReminders();
    m_whatsNew = std::make_unique<KorvelWhatsNew>(m_defaults, m_hadPriorLaunch, *m_model, *m_rails, meetingSearch());
    updates().start();
    m_loginItem->start();
    // An entry changed outside Korvel shows when the user comes back.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            m_loginItem->refresh();
    });

    m_model->setPasteClipboardEntry(
        [this](const ClipboardEntry& entry, const QString& railID) { pasteClipboardEntry(entry, railID); });

    bindHotKeys();
    installCallDetection();
    // The menu follows the enabled modules in the user's order, and nothing else of the model.
    connect(m_model.get(), &KorvelModel::changed, this, [this] {
        QStringList ids;
        for (const KorvelModule& module : m_model->modules())
            ids << module.id;
        if (ids == m_menuModuleIDs)
            return;
        m_menuModuleIDs = ids;
        if (m_statusItem)
            m_statusItem->rebuildMenu();
        if (m_rails)
            m_rails->updatePointer();
    }, Qt::QueuedConnection);
    m_rails->followPresence(m_services.sessionPresence());
    scheduleWhatsNewChecks();
    updateWhatsNew();
    qCInfo(lcApp, "Korvel started.");
    if (m_onboardingGate.opensAtLaunch())
        QTimer::singleShot(0, this, [this] { showOnboarding(); });
}

void KorvelAppDelegate::bindHotKeys()
{
    connect(m_hotKeys.get(), &KorvelHotKeys::clipboardPressed, this, &KorvelAppDelegate::showClipboard);
    connect(m_hotKeys.get(), &KorvelHotKeys::meetingSearchPressed, this, &KorvelAppDelegate::showMeetingSearch);
    connect(m_hotKeys.get(), &KorvelHotKeys::markMomentPressed, this, &KorvelAppDelegate::markMeetingMoment);
    connect(m_hotKeys.get(), &KorvelHotKeys::menuLabelsChanged, this, [this] {
        if (m_statusItem)
            m_statusItem->rebuildMenu();
    });
    m_hotKeys->bind(m_model->meetings().recording());
}

void KorvelAppDelegate::installCallDetection()
{
    m_callDetection = std::make_unique<KorvelCallDetection>(m_model->meetings().recording(), m_model->meetingRecording(),
                                                            m_model->meetingSchedule(), *m_callDetector,
                                                            SystemClock::shared());
}

void KorvelAppDelegate::scheduleWhatsNewChecks()
{
    if (m_whatsNew)
        m_whatsNew->checks().schedule();
}

void KorvelAppDelegate::updateWhatsNew()
{
    if (m_whatsNew)
        m_whatsNew->checks().update();
}

void KorvelAppDelegate::showWhatsNew()
{
    if (m_whatsNew)
        m_whatsNew->show();
}

void KorvelAppDelegate::createStatusItem()
{
    KorvelStatusItem::Hooks hooks;
    hooks.inputs = [this] { return statusMenuInputs(); };
    hooks.perform = [this](StatusMenuAction action, const QString& moduleID) { perform(action, moduleID); };
    hooks.menuWillOpen = [this] {
        if (m_rails) {
            m_rails->setMenuTargetID(m_rails->pointerDisplayID());
            m_rails->menuBeganTracking();
        }
    };
    hooks.menuDidClose = [this] {
        if (m_rails) {
            m_rails->setMenuTargetID(std::nullopt);
            m_rails->menuEndedTracking();
        }
    };
    hooks.moduleIcon = [](const QString& moduleID, const QString& symbol) {
        if (moduleID == QLatin1String("calculator"))
            return CalculatorGlyph::menuIcon(QApplication::palette().color(QPalette::WindowText));
        const QString path = symbolResourcePath(symbol);
        return path.isEmpty() ? QIcon() : QIcon(path);
    };
    for (const KorvelModule& module : m_model->modules())
        m_menuModuleIDs << module.id;
    m_statusItem = std::make_unique<KorvelStatusItem>(hooks);
    m_statusItem->show();
}

StatusMenuInputs KorvelAppDelegate::statusMenuInputs() const
{
    StatusMenuInputs inputs;
    for (const KorvelModule& module : m_model->modules())
        inputs.modules << StatusMenuModule{module.id, module.title, module.symbol};
    inputs.meetingSearchShortcut = m_hotKeys->menuLabel(KorvelShortcutPurpose::meetingSearch);
    inputs.markMomentShortcut = m_hotKeys->menuLabel(KorvelShortcutPurpose::markMoment);
    const MeetingStore& meetings = m_model->meetings();
    inputs.isRecording = meetings.recording().isRecording();
    inputs.isPaused = meetings.recording().isPaused();
    inputs.isStopping = meetings.recording().isStopping();
    inputs.canCheckForUpdates = m_updates && m_updates->canCheckForUpdates();
    return inputs;
}

void KorvelAppDelegate::perform(StatusMenuAction action, const QString& moduleID)
{
    switch (action) {
    case StatusMenuAction::showKorvel:
        return showKorvel();
    case StatusMenuAction::togglePin:
        return togglePin();
    case StatusMenuAction::showModule:
        return showModule(moduleID);
    case StatusMenuAction::markMoment:
        return markMeetingMoment();
    case StatusMenuAction::showSettings:
        return showSettings();
    case StatusMenuAction::quit:
        return requestQuit(true);
    case StatusMenuAction::showOnboarding:
        return showOnboarding();
    case StatusMenuAction::openGuides:
        return openGuides();
    case StatusMenuAction::sendFeedback:
        return sendFeedback();
    case StatusMenuAction::checkForUpdates:
        return updates().updater().checkForUpdates();
    case StatusMenuAction::showMeetingSearch:
        return showMeetingSearch();
    case StatusMenuAction::none:
        return; // their windows and links come with their own features
    }
}

void KorvelAppDelegate::requestQuit(bool interactive)
{
    m_quit->requestQuit(interactive ? KorvelQuitController::Request::interactive
                                    : KorvelQuitController::Request::unattended);
}

void KorvelAppDelegate::stop()
{
    m_launched = false;
    // The quit is confirmed: an update that is ready becomes current for the next start.
    if (m_updates)
        m_updates->updater().installOnQuit();
    m_pasteFlow->cancel();
    m_hotKeys->unbind();
    m_statusItem.reset();
    if (m_whatsNew)
        m_whatsNew->checks().stop();
    m_callDetection.reset();
    m_callDetector->setEnabled(false);
    if (m_rails)
        m_rails->closeAll();
}

void KorvelAppDelegate::showSettings()
{
    m_loginItem->refresh();
    if (!m_settingsWindow) {
        m_settingsController =
            std::make_unique<KorvelSettingsController>(&m_model->preferences(), m_model->descriptors());
        m_settingsController->setSupportedLocales(
            MeetingSpeechEngine::supportedLocales(*m_services.speech()));
        m_displaySettings = std::make_unique<KorvelDisplaySettingsModel>(*m_displays);
        m_appLanguage = std::make_unique<KorvelAppLanguage>(
            m_defaults, LanguageOverride::loadedTranslation(),
            LanguageOverride::bestMatch(QLocale::system().uiLanguages()),
            KorvelAppLanguage::Process{QCoreApplication::applicationPid(), launchPath()},
            [this] { requestQuit(true); });
        m_feedbackPreview = std::make_unique<KorvelFeedbackPreview>(m_services.feedback(), m_model->preferences());
        QVariantMap content{{QStringLiteral("displaySettings"), QVariant::fromValue<QObject*>(m_displaySettings.get())},
                            {QStringLiteral("appLanguage"), QVariant::fromValue<QObject*>(m_appLanguage.get())},
                            {QStringLiteral("loginItem"), QVariant::fromValue<QObject*>(m_loginItem.get())},
                            {QStringLiteral("feedbackPreview"), QVariant::fromValue(m_feedbackPreview.get())}};
        if (auto* recorder = qobject_cast<VoiceRecorderStore*>(&m_model->recorder())) {
            m_speechModelStatus = std::make_unique<KorvelSpeechModelStatus>(*recorder);
            content.insert(QStringLiteral("speechModelStatus"), QVariant::fromValue(m_speechModelStatus.get()));
        }
        m_meetingIntelligence = std::make_unique<MeetingIntelligenceSettingsModel>(
            m_model->languageModel(), [this] { return m_model->meetingNotesAvailability().openSettings(); });
        QVariantMap meetingSettings{
            {QStringLiteral("store"), QVariant::fromValue<QObject*>(&m_model->meetings())},
            {QStringLiteral("preferences"), QVariant::fromValue<QObject*>(&m_model->meetingRecording())},
            {QStringLiteral("scheduler"), QVariant::fromValue<QObject*>(&m_model->meetingSchedule())},
            {QStringLiteral("intelligence"), QVariant::fromValue<QObject*>(m_meetingIntelligence.get())},
            {QStringLiteral("speakers"), QVariant::fromValue<QObject*>(m_model->meetingSpeakerEngine())}};
        for (const QVariant& owned : std::as_const(meetingSettings))
            QQmlEngine::setObjectOwnership(owned.value<QObject*>(), QQmlEngine::CppOwnership);
        content.insert(QStringLiteral("meetingSettings"), meetingSettings);
        m_settingsWindow = std::make_unique<KorvelSettingsWindow>(
            m_defaults, *m_settingsController,
            m_hotKeys->controllers(), updates(),
            [this] { showWhatsNew(); }, content);
        blurBehindGlassWindow(*m_settingsWindow->window(), m_services.backgroundBlur());
    }
    m_settingsWindow->show();
    emit settingsRequested();
}

KorvelUpdateController& KorvelAppDelegate::updates()
{
    if (!m_updates) {
        m_updatePrompt = std::make_unique<KorvelUpdatePrompt>(QString::fromLatin1(kKorvelVersion));
        // The update is current by now; the watcher starts it once this process has ended.
        auto relaunch = [this](const QString& path) {
            KorvelAppLanguage::startWatcher({QCoreApplication::applicationPid(), path});
            requestQuit(true);
        };
        m_updates = std::make_unique<KorvelUpdateController>(
            m_services.makeUpdater(m_defaults, *m_updatePrompt, relaunch), m_defaults, &m_model->recorder(),
            &m_model->meetings());
    }
    return *m_updates;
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

void KorvelAppDelegate::showClipboard()
{
    const auto modules = m_model->modules();
    if (std::none_of(modules.begin(), modules.end(),
                     [](const KorvelModule& module) { return module.id == QLatin1String("clipboard"); }))
        return;
    m_pasteFlow->cancel();
    if (!m_rails)
        return showSettings();
    for (const auto& [key, rail] : m_rails->rails()) {
        QWindow* window = rail->panel().window();
        if (rail->clipboardKeyboardSession() && window && window->isActive()
            && rail->state().selectedID() == QStringLiteral("clipboard")) {
            rail->finishClipboardInteraction();
            return;
        }
    }
    const std::optional<QString> target = m_rails->targetID(m_rails->pointerDisplayID(), std::nullopt);
    KorvelRailController* rail = target ? m_rails->rail(*target) : nullptr;
    if (!rail)
        return showSettings();
    m_rails->setLastInteractionID(target);
    m_pasteFlow->rememberDestination();
    rail->beginClipboardInteraction();
}

void KorvelAppDelegate::pasteClipboardEntry(const ClipboardEntry& entry, const QString& railID)
{
    m_pasteFlow->paste(entry, railID);
}

void KorvelAppDelegate::markMeetingMoment()
{
    m_model->meetings().recording().markMoment();
}

void KorvelAppDelegate::showMeetingSearch()
{
    meetingSearch().show();
}

MeetingSearchController& KorvelAppDelegate::meetingSearch()
{
    if (m_meetingSearch)
        return *m_meetingSearch;
    MeetingAskModel::Parts ask;
    ask.answerer = std::make_shared<MeetingQuestionAnswerer>(m_model->languageModel());
    ask.languages = m_services.languageIdentifier();
    ask.openSettings = [this] { m_model->meetingNotesAvailability().openSettings(); };
    m_meetingAsk = std::make_unique<MeetingAskModel>(std::move(ask));
    m_meetingSearch = std::make_unique<MeetingSearchController>(MeetingSearchStoreAccess::of(m_model->meetings()),
                                                                QtScheduler::shared(), accountFullName());
    m_meetingSearch->setAskModel(m_meetingAsk.get());
    m_meetingSearch->setDetailServices(&m_model->meetingDetailServices());
    // Raised through the window manager with the server's time, so focus-stealing
    // prevention lets a window opened by the hot key through.
    m_meetingSearch->setActivator([this](QWindow& window) { m_services.desktopWindows().activate(window.winId()); });
    m_meetingSearch->setWindowSetup(
        [this](QQuickWindow& window) { blurBehindGlassWindow(window, m_services.backgroundBlur()); });
    return *m_meetingSearch;
}

MeetingReminderController& KorvelAppDelegate::meetingReminders()
{
    if (!m_meetingReminders) {
        MeetingStore& meetings = m_model->meetings();
        // The review sheet files reminders into the Reminders module's own list.
        MeetingReminderController::MakeReview makeReview;
        if (auto* reminders = qobject_cast<LocalRemindersStore*>(&m_model->reminders()))
            makeReview = [&meetings, reminders](const MeetingReminderDraft& draft, bool showsKorvelOption) -> QObject* {
                return new MeetingReminderReviewModel(meetings.actions(), *reminders, draft, showsKorvelOption);
            };
        m_meetingReminders = std::make_unique<MeetingReminderController>(
            MeetingSearchStoreAccess::of(meetings),
            [this] { return m_model->preferences().enabledIDs().contains(QStringLiteral("reminders")); },
            std::move(makeReview));
        m_meetingReminders->setActivator(
            [this](QWindow& window) { m_services.desktopWindows().activate(window.winId()); });
    }
    return *m_meetingReminders;
}

void KorvelAppDelegate::showOnboarding()
{
    if (!m_onboardingWindow) {
        // The rail under the pointer stays open beside the first pages, and Finish pins it.
        const auto pointerRail = [this]() -> KorvelRailController* {
            if (!m_rails)
                return nullptr;
            const std::optional<QString> target = m_rails->targetID(m_rails->pointerDisplayID(), std::nullopt);
            if (!target)
                return nullptr;
            m_rails->setLastInteractionID(target);
            return m_rails->rail(*target);
        };
        m_onboardingWindow = std::make_unique<KorvelOnboardingWindowController>(KorvelOnboardingWindowController::Parts{
            .calendar = m_model->calendar(),
            .gate = m_onboardingGate,
            .makeWindow = [this](KorvelOnboardingState& state, const KorvelOnboardingActions& actions) {
                MeetingNotesAvailability& model = m_model->meetingNotesAvailability();
                auto window = std::make_unique<KorvelOnboardingWindow>(
                    state, actions,
                    KorvelOnboardingContent{.preferences = &m_model->preferences(),
                                            .catalog = m_model->descriptors(),
                                            .intelligence = [&model] { return model.state(); },
                                            .openIntelligenceSettings = [&model] { model.openSettings(); }});
                blurBehindGlassWindow(*window, m_services.backgroundBlur());
                return window;
            },
            .clock = m_model->clock(),
            .onRailHoldChange = [this, pointerRail](bool holds) {
                if (holds) {
                    if (KorvelRailController* rail = pointerRail())
                        rail->show(std::nullopt);
                }
                if (m_rails)
                    m_rails->updatePointer();
            },
            .onFinish = [pointerRail] {
                if (KorvelRailController* rail = pointerRail()) {
                    if (rail->state().isPinned())
                        rail->show(std::nullopt);
                    else
                        rail->togglePin();
                }
            },
            .application = QCoreApplication::instance(),
        });
    }
    // The available area of the screen of the rail the menu acts on.
    std::optional<QRect> area;
    if (KorvelRailController* rail = m_rails ? m_rails->targetRail() : nullptr) {
        area = rail->screen();
        for (QScreen* screen : QGuiApplication::screens())
            if (screen->geometry() == rail->screen())
                area = screen->availableGeometry();
    }
    m_onboardingWindow->show(area);
}

void KorvelAppDelegate::openGuides()
{
    m_services.linkOpener().open(KorvelSupportLinks::guides(), LinkOrigin::korvel);
}

void KorvelAppDelegate::sendFeedback()
{
    m_services.linkOpener().open(KorvelSupportLinks::feedbackMail(), LinkOrigin::korvel);
}

} // namespace korvel

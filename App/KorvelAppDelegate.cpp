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
#include "App/Shell/KorvelCallDetection.h"
#include "App/Shell/KorvelClipboardPasting.h"
#include "App/Shell/KorvelQuitController.h"
#include "App/Shell/KorvelSettingsWindow.h"
#include "App/Shell/KorvelStatusItem.h"
#include "App/Shell/KorvelWhatsNewChecks.h"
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
#include "Meetings/Search/MeetingReminderController.h"
#include "Meetings/Search/MeetingSearchController.h"
#include "Meetings/Store/MeetingStore.h"
#include "Modules/Clipboard/ClipboardPasteController.h"
#include "Modules/Clipboard/ClipboardStore.h"
#include "Modules/Recorder/RecorderStore.h"
#include "Modules/Recorder/VoiceRecorderStore.h"
#include "Modules/Reminders/LocalRemindersStore.h"
#include "Modules/Reminders/RemindersNotifications.h"
#include "Onboarding/KorvelOnboardingWindow.h"
#include "Onboarding/KorvelOnboardingWindowController.h"
#include "Onboarding/KorvelSupportLinks.h"
#include "Permissions/KorvelAccessibilityController.h"
#include "Permissions/KorvelAccessibilityPanel.h"
#include "Permissions/KorvelAccessibilityPermission.h"
#include "Platform/Speech/MeetingSpeechEngine.h"
#include "Platform/SystemSettings/SystemSettings.h"
#include "Platform/Clipboard/ClipboardReader.h"
#include "Platform/UserAccount.h"
#include "App/Rail/Activity/DockActivity.h"
#include "Rendering/Design/CalculatorGlyph.h"
#include "Rendering/Design/DockSymbols.h"
#include "Settings/HotKeys/ClipboardShortcutController.h"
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
#include "Updates/WhatsNew/KorvelWhatsNewVersionGate.h"
#include "Updates/WhatsNew/KorvelWhatsNewWindowController.h"
#include "Modules/FileTray/FileTrayDragSessionHost.h"
#include "App/Rail/FileDrag/FileDragDetector.h"

#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPalette>
#include <QPointer>
#include <QQmlEngine>
#include <QPushButton>
#include <QWindow>
#include <QScreen>
#include <QTimer>

#include <unistd.h>

namespace korvel {

namespace {

KorvelQuitController::AlertAnswer showQuitAlert(KorvelQuitController::Alert alert)
{
    QMessageBox box;
    box.setIcon(QMessageBox::Warning);
    if (alert == KorvelQuitController::Alert::recordingStarting) {
        box.setText(KorvelAppDelegate::tr("Meeting recording is starting"));
        box.setInformativeText(
            KorvelAppDelegate::tr("Finish the permission request, then stop the recording or quit Korvel."));
        box.addButton(KorvelAppDelegate::tr("OK"), QMessageBox::AcceptRole);
        box.exec();
        return KorvelQuitController::AlertAnswer::ok;
    }
    box.setText(KorvelAppDelegate::tr("Stop this meeting and quit?"));
    box.setInformativeText(KorvelAppDelegate::tr(
        "Your recording will be saved. You can prepare the meeting notes when you return."));
    QPushButton* keep = box.addButton(KorvelAppDelegate::tr("Keep recording"), QMessageBox::RejectRole);
    QPushButton* stop = box.addButton(KorvelAppDelegate::tr("Stop and quit"), QMessageBox::AcceptRole);
    box.setDefaultButton(keep);
    box.exec();
    return box.clickedButton() == stop ? KorvelQuitController::AlertAnswer::stopAndQuit
                                       : KorvelQuitController::AlertAnswer::keepRecording;
}

// The menu shows a hot key only when its key is a single character.
std::optional<QString> menuShortcut(const ClipboardShortcutController& controller)
{
    const auto& shortcut = controller.shortcut();
    if (!shortcut || shortcut->key.size() != 1)
        return std::nullopt;
    return shortcut->label();
}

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
    m_clipboardPaste = std::make_unique<ClipboardPasteController>(
        services.desktopWindows(), services.clipboardReader(), std::int64_t(::getpid()), isSyntheticInputTrusted,
        SystemClock::shared(), QtScheduler::shared());
    for (std::size_t i = 0; i < kShortcutPurposes.size(); ++i)
        m_shortcuts[i] = std::make_unique<ClipboardShortcutController>(standardDefaults, kShortcutPurposes[i],
                                                                       services.globalHotKeys());

    m_callDetector = std::make_unique<MeetingCallDetector>(
        std::make_unique<MeetingAudioProcessMonitor>(services.audioInputClients(), services.runningApplications()),
        SystemClock::shared(), QtScheduler::shared());

    KorvelQuitController::Stores stores;
    MeetingStore& meetings = m_model->meetings();
    RecorderStore& recorder = m_model->recorder();
    stores.meetingIsBusy = [&meetings] { return meetings.isBusyForUpdate(); };
    stores.meetingIsStarting = [&meetings] { return meetings.isStarting(); };
    stores.meetingIsRecording = [&meetings] { return meetings.isRecording(); };
    stores.meetingIsRecordingOrStopping = [&meetings] { return meetings.isRecording() || meetings.isStopping(); };
    stores.prepareMeetingToQuit = [&meetings](std::function<void()> done) { meetings.prepareToQuit(std::move(done)); };
    stores.recorderIsBusy = [&recorder] { return recorder.isRecording() || recorder.isStartingRecording(); };
    // A recording still starting is stopped once it runs; either way its file is finished.
    stores.stopRecorder = [this, &recorder](std::function<void()> done) {
        auto finishOnce = std::make_shared<std::function<void()>>(std::move(done));
        const auto settle = [&recorder, finishOnce] {
            if (recorder.isStartingRecording() || !*finishOnce)
                return;
            recorder.stopRecording();
            std::exchange(*finishOnce, nullptr)();
        };
        settle();
        if (*finishOnce) {
            connect(&recorder, &RecorderStore::isStartingRecordingChanged, this, settle);
            connect(&recorder, &RecorderStore::isRecordingChanged, this, settle);
        }
    };
    stores.stopScheduledRecording = [] {};
    // Someone asked for the reminders: the module joins the rail.
    NotificationCenter::shared().observe(kShowRemindersNotification, this, [this](const QVariant&) {
        m_model->preferences().setEnabled(true, QStringLiteral("reminders"));
    });
    m_quit = std::make_unique<KorvelQuitController>(stores, showQuitAlert, [this] { emit terminateRequested(); },
                                                    QtScheduler::shared());
}

KorvelAppDelegate::~KorvelAppDelegate()
{
    m_rails.reset();
    // Its view shows objects declared after it (login item, previews, speech status).
    m_settingsWindow.reset();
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
    hooks.cancelPendingPaste = [this] {
        if (m_pasting)
            m_pasting->cancel();
    };
    hooks.rememberPasteDestination = [this] { m_clipboardPaste->rememberActiveWindow(); };
    auto detector = std::make_shared<FileDragDetector>(m_services.dragPasteboard());
    hooks.fileDrag = [detector](std::optional<PointerEventType> type, bool buttonPressed, bool suppressed) {
        return detector->update(type, buttonPressed ? 1u : 0u, suppressed);
    };
    hooks.clearFileSelection = [] { return clearFileTraySelection(); };
    hooks.accessibilityPanelPresented = [this] { return m_accessibilityGuidance && m_accessibilityGuidance->isPresented(); };
    hooks.onboardingHoldsRail = [this] { return m_onboardingWindow && m_onboardingWindow->holdsRail(); };
    m_rails = std::make_unique<KorvelRails>(
        *m_model, *m_displays, server,
        [this, &server, &blur = m_services.backgroundBlur()] {
            return std::make_unique<KorvelPanel>(server, &blur, &m_services.desktopWindows());
        },
        std::move(environment), std::move(hooks));
    m_rails->start();
    createStatusItem();
    meetingReminders();
    meetingSearch();
    installWhatsNew();
    updates().start();
    m_loginItem->start();
    // An entry changed outside Korvel shows when the user comes back.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            m_loginItem->refresh();
    });

    KorvelClipboardPasting::Hooks paste;
    paste.copy = [this](const ClipboardEntry& entry) { return m_model->clipboard().copy(entry); };
    paste.changeCount = [this] { return m_services.clipboardReader().changeCount(); };
    paste.rail = [this](const QString& railID) -> std::optional<KorvelClipboardPasting::Rail> {
        KorvelRailController* rail = m_rails ? m_rails->rail(railID) : nullptr;
        if (!rail)
            return std::nullopt;
        const QPointer<KorvelRailController> guarded(rail);
        return KorvelClipboardPasting::Rail{
            [guarded] {
                if (guarded)
                    guarded->finishClipboardInteraction();
            },
            [guarded] {
                if (guarded)
                    guarded->show(QStringLiteral("clipboard"));
            },
            [this, guarded, railID] { return guarded && m_rails && m_rails->rail(railID) == guarded.data(); }};
    };
    paste.showAccessibilityGuidance = [this] { accessibilityGuidance().show(); };
    paste.showError = [this](const QString& message) { m_model->clipboard().setErrorMessage(message); };
    paste.permissionListName = KorvelAccessibilityPermission::listName;
    m_pasting = std::make_unique<KorvelClipboardPasting>(*m_clipboardPaste, paste);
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
    connect(m_rails.get(), &KorvelRails::presenceChanged, this, [this](bool cleared) {
        scheduleWhatsNewChecks();
        if (cleared)
            updateWhatsNew();
    });
    scheduleWhatsNewChecks();
    updateWhatsNew();
    qCInfo(lcApp, "Korvel started.");
    if (m_onboardingGate.opensAtLaunch())
        QTimer::singleShot(0, this, [this] { showOnboarding(); });
}

void KorvelAppDelegate::bindHotKeys()
{
    ClipboardShortcutController& clipboard = *m_shortcuts[0];
    ClipboardShortcutController& search = *m_shortcuts[1];
    ClipboardShortcutController& mark = *m_shortcuts[2];
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qCInfo(lcApp, "On a Wayland session the hot keys work only while an X11 window has the keyboard.");
    clipboard.setOnInvoke([this] { showClipboard(); });
    clipboard.registerShortcut();
    search.setOnInvoke([this] { showMeetingSearch(); });
    search.registerShortcut();
    mark.setOnInvoke([this] { markMeetingMoment(); });
    mark.setActive(false);
    mark.registerShortcut();
    for (ClipboardShortcutController* controller : {&search, &mark})
        connect(controller, &ClipboardShortcutController::shortcutChanged, this, [this] {
            if (m_statusItem)
                m_statusItem->rebuildMenu();
        }, Qt::QueuedConnection);
    // The mark-moment key is live only while a meeting records.
    connect(&m_model->meetings(), &MeetingStore::activeMeetingIDChanged, this,
            [this] { m_shortcuts[2]->setActive(m_model->meetings().isRecording()); }, Qt::QueuedConnection);
}

void KorvelAppDelegate::installCallDetection()
{
    m_callDetection = std::make_unique<KorvelCallDetection>(m_model->meetings(), m_model->meetingRecording(),
                                                            m_model->meetingSchedule(), *m_callDetector,
                                                            SystemClock::shared());
}

KorvelAccessibilityController& KorvelAppDelegate::accessibilityGuidance()
{
    if (m_accessibilityGuidance)
        return *m_accessibilityGuidance;
    KorvelAccessibilityController::Parts parts;
    parts.isTrusted = isSyntheticInputTrusted;
    parts.openSettingsPane = openSystemSettings;
    parts.settingsWindowFrame = []() -> std::optional<QRectF> {
        const std::optional<QRect> frame = frontWindowFrame(systemSettingsProcesses());
        if (!frame)
            return std::nullopt;
        // X11 gives device pixels; the panel is placed in Qt's device-independent ones.
        const QScreen* primary = QGuiApplication::primaryScreen();
        const double ratio = primary ? primary->devicePixelRatio() : 1;
        return QRectF(QPointF(frame->topLeft()) / ratio, QSizeF(frame->size()) / ratio);
    };
    parts.screens = [] {
        std::vector<AccessibilityScreen> screens;
        const QScreen* primary = QGuiApplication::primaryScreen();
        for (QScreen* screen : QGuiApplication::screens())
            screens.push_back({QRectF(screen->geometry()), QRectF(screen->availableGeometry()), screen == primary});
        return screens;
    };
    parts.makePanel = [this](KorvelAccessibilityController& controller) {
        auto panel = std::make_unique<KorvelAccessibilityPanel>(
            controller.state(), KorvelAccessibilityHelper::thisApplication(),
            [&controller] { controller.openSettings(); }, [&controller] { controller.dismiss(); }, isCompositing());
        blurBehindGlassWindow(*panel, m_services.backgroundBlur());
        return panel;
    };
    parts.onDismiss = [guarded = QPointer<KorvelAppDelegate>(this)] {
        if (guarded && guarded->m_clipboardPaste)
            guarded->m_clipboardPaste->finishAccessibilitySetup();
    };
    m_accessibilityGuidance = std::make_unique<KorvelAccessibilityController>(std::move(parts), QtScheduler::shared());
    return *m_accessibilityGuidance;
}

void KorvelAppDelegate::installWhatsNew()
{
    KorvelWhatsNewChecks::Hooks hooks;
    hooks.presenceSuspended = [this] { return m_rails && m_rails->presenceSuspended(); };
    hooks.screenLocked = [this] { return m_rails && m_rails->screenLocked(); };
    hooks.canPresentReminderPeek = [this] { return m_rails && m_rails->canPresentReminderPeek(); };
    hooks.isPeeking = [this] { return !m_model->activity().peekID().isEmpty(); };
    hooks.storesAreBusy = [this] {
        return m_model->recorder().isBusyForUpdate() || m_model->meetings().isBusyForUpdate();
    };
    hooks.otherWindowIsVisible = [this] { return otherWindowIsVisible(); };
    hooks.whatsNewIsVisible = [this] { return m_whatsNewWindow && m_whatsNewWindow->isVisible(); };
    hooks.show = [this] { return showWhatsNewWindow(); };
    auto gate = std::make_unique<KorvelWhatsNewVersionGate>(
        KorvelWhatsNewVersionGate::settle(m_defaults, QString::fromLatin1(kKorvelVersion), m_hadPriorLaunch));
    m_whatsNew = std::make_unique<KorvelWhatsNewChecks>(std::move(gate), std::move(hooks), QtScheduler::shared());
}

bool KorvelAppDelegate::showWhatsNewWindow()
{
    if (!m_whatsNewWindow) {
        KorvelWhatsNewWindowController::Parts parts;
        const QPointer<KorvelAppDelegate> self(this);
        parts.onTryMeetings = [self] {
            if (self)
                self->tryMeetings();
        };
        parts.languageCode = LanguageOverride::loadedTranslation();
        m_whatsNewWindow = std::make_unique<KorvelWhatsNewWindowController>(std::move(parts));
    }
    return m_whatsNewWindow->show();
}

// Opens the agenda on the rail of the display the user works on.
void KorvelAppDelegate::tryMeetings()
{
    if (!m_rails)
        return;
    const std::optional<QString> target = m_rails->targetID(m_rails->pointerDisplayID(), std::nullopt);
    if (!target)
        return;
    m_rails->setLastInteractionID(target);
    if (KorvelRailController* rail = m_rails->rail(*target))
        rail->show(QStringLiteral("calendar"));
}

bool KorvelAppDelegate::otherWindowIsVisible() const
{
    const auto windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.begin(), windows.end(), [this](QWindow* window) {
        if (!window->isVisible())
            return false;
        if (m_rails)
            for (const auto& [key, rail] : m_rails->rails())
                if (rail->panel().window() == window)
                    return false;
        return true;
    });
}

void KorvelAppDelegate::scheduleWhatsNewChecks()
{
    if (m_whatsNew)
        m_whatsNew->schedule();
}

void KorvelAppDelegate::updateWhatsNew()
{
    if (m_whatsNew)
        m_whatsNew->update();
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
    inputs.meetingSearchShortcut = menuShortcut(*m_shortcuts[1]);
    inputs.markMomentShortcut = menuShortcut(*m_shortcuts[2]);
    const MeetingStore& meetings = m_model->meetings();
    inputs.isRecording = meetings.isRecording();
    inputs.isPaused = meetings.isPaused();
    inputs.isStopping = meetings.isStopping();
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

void KorvelAppDelegate::applicationWillTerminate()
{
    m_launched = false;
    // The quit is confirmed: an update that is ready becomes current for the next start.
    if (m_updates)
        m_updates->updater().installOnQuit();
    if (m_pasting)
        m_pasting->cancel();
    for (auto& controller : m_shortcuts)
        controller->unregister();
    m_statusItem.reset();
    if (m_whatsNew)
        m_whatsNew->stop();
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
            std::array<QObject*, 3>{m_shortcuts[0].get(), m_shortcuts[1].get(), m_shortcuts[2].get()}, updates(),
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
    if (m_pasting)
        m_pasting->cancel();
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
    m_clipboardPaste->rememberActiveWindow();
    rail->beginClipboardInteraction();
}

void KorvelAppDelegate::pasteClipboardEntry(const ClipboardEntry& entry, const QString& railID)
{
    if (m_pasting)
        m_pasting->paste(entry, railID);
}

void KorvelAppDelegate::markMeetingMoment()
{
    m_model->meetings().markMoment();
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

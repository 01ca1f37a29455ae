/*
 * Puts the model, the rails and the shell's flows together into a running application. The
 * constructor builds the model and the flows around it, start() adds the rails and what depends on
 * them, and stop() winds the running part down. Quit requests from the tray, the settings and the
 * updates meet in one quit controller, whose confirmation leads to terminateRequested. Several
 * flows are made before the rails exist and are given them in start(), so the order of steps there
 * matters.
 */
#include "App/KorvelAppDelegate.h"

#include "App/Composition/KorvelStoreFactory.h"
#include "App/Composition/PlatformServices.h"
#include "App/Model/KorvelModel.h"
#include "App/Rail/FileDrag/FileDragDetector.h"
#include "App/Rail/KorvelPanel.h"
#include "App/Rail/KorvelRails.h"
#include "App/Shell/KorvelAccessibilityGuidance.h"
#include "App/Shell/KorvelCallDetection.h"
#include "App/Shell/KorvelHotKeys.h"
#include "App/Shell/KorvelLaunchPath.h"
#include "App/Shell/KorvelMeetingReminders.h"
#include "App/Shell/KorvelMeetingSearch.h"
#include "App/Shell/KorvelOnboardingFlow.h"
#include "App/Shell/KorvelPasteFlow.h"
#include "App/Shell/KorvelQuitAlert.h"
#include "App/Shell/KorvelQuitController.h"
#include "App/Shell/KorvelQuitStores.h"
#include "App/Shell/KorvelSettingsFlow.h"
#include "App/Shell/KorvelTrayMenu.h"
#include "App/Shell/KorvelUpdates.h"
#include "App/Shell/KorvelWhatsNew.h"
#include "Core/Clock.h"
#include "Core/Log.h"
#include "Core/NotificationCenter.h"
#include "Meetings/CallDetection/MeetingCallDetector.h"
#include "Meetings/Search/MeetingSearchController.h"
#include "Meetings/Store/MeetingStore.h"
#include "Modules/FileTray/FileTrayDragSessionHost.h"
#include "Modules/Reminders/RemindersNotifications.h"
#include "Shared/Feedback/KorvelFeedback.h"
#include "Shared/LoginItem/AutostartLoginItem.h"
#include "Shared/LoginItem/KorvelLoginItemController.h"
#include "Shared/Preferences/KorvelDisplayPreferences.h"
#include "Shared/Preferences/KorvelPreferences.h"
#include "Shared/Preferences/LaunchHistoryKeys.h"
#include "Updates/KorvelUpdateController.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

namespace korvel {

namespace {

// Lets the gate be seeded inside the initialiser list, before the constructor body hands it to the
// onboarding flow.
KorvelOnboardingGate seededGate(UserDefaults& defaults)
{
    KorvelOnboardingGate gate(defaults);
    gate.seed();
    return gate;
}

} // namespace

// Whether Korvel ran before is read once here, false when the key is absent, and kept for What's
// New, which start() makes later. The login item controller is built on *m_loginItemService, so
// the class has to declare the service before it.
KorvelAppDelegate::KorvelAppDelegate(UserDefaults& standardDefaults, PlatformServices& services, QObject* parent)
    : QObject(parent),
      m_defaults(standardDefaults),
      m_services(services),
      m_hadPriorLaunch(standardDefaults.boolOr(QString::fromLatin1(launch_history::kHasLaunchedBeforeKey), false)),
      m_onboardingGate(seededGate(standardDefaults)),
      m_model(std::make_unique<KorvelModel>(standardDefaults,
                                            std::make_unique<KorvelStoreFactory>(services))),
      m_displays(std::make_unique<KorvelDisplayPreferences>(standardDefaults)),
      m_loginItemService(std::make_unique<AutostartLoginItem>(korvelLaunchPath(), &services.linkOpener())),
      m_loginItem(std::make_unique<KorvelLoginItemController>(standardDefaults, *m_loginItemService))
{
    m_accessibilityGuidance = std::make_unique<KorvelAccessibilityGuidance>(services.backgroundBlur(),
                                                                           services.linkOpener());
    // Built on the guidance and on the model's clipboard store, so both have to exist by now.
    m_pasteFlow = std::make_unique<KorvelPasteFlow>(services.desktopWindows(), services.clipboardReader(),
                                                    m_model->clipboard(), *m_accessibilityGuidance);
    m_hotKeys = std::make_unique<KorvelHotKeys>(standardDefaults, services.globalHotKeys());
    // The updater comes through a callback, so it is not made on this line. Capturing the
    // reference parameters binds to the objects behind them, which keeps the lambda valid after
    // the constructor returns, as long as those objects live.
    m_updates = std::make_unique<KorvelUpdates>(
        standardDefaults, *m_model,
        [&services, &standardDefaults](UpdatePrompt& prompt, std::function<void(const QString&)> relaunch) {
            return services.makeUpdater(standardDefaults, prompt, std::move(relaunch));
        });
    connect(m_updates.get(), &KorvelUpdates::quitRequested, this, [this] { requestQuit(true); });
    // The settings refer to the hot keys, the updates and the login item, which is why those are
    // built first.
    m_settings = std::make_unique<KorvelSettingsFlow>(KorvelSettingsFlow::Sources{
        standardDefaults, *m_model, *m_displays, *m_hotKeys, *m_updates, *m_loginItem, services.feedback(),
        *services.speech(), services.backgroundBlur()});
    connect(m_settings.get(), &KorvelSettingsFlow::quitRequested, this, [this] { requestQuit(true); });
    connect(m_settings.get(), &KorvelSettingsFlow::whatsNewRequested, this, [this] {
        // What's New does not exist before start(), so a request that comes earlier is dropped.
        if (m_whatsNew)
            m_whatsNew->show();
    });
    m_onboarding = std::make_unique<KorvelOnboardingFlow>(*m_model, m_onboardingGate, *m_loginItem,
                                                          services.backgroundBlur());
    m_meetingSearch = std::make_unique<KorvelMeetingSearch>(*m_model, services.desktopWindows(),
                                                            services.backgroundBlur(), services.languageIdentifier());
    m_trayMenu = std::make_unique<KorvelTrayMenu>(*m_model, *m_hotKeys, *m_updates, services.linkOpener(),
                                                  *services.clipboardWriter());
    connect(m_trayMenu.get(), &KorvelTrayMenu::settingsRequested, this, &KorvelAppDelegate::showSettings);
    connect(m_trayMenu.get(), &KorvelTrayMenu::meetingSearchRequested, this, &KorvelAppDelegate::showMeetingSearch);
    connect(m_trayMenu.get(), &KorvelTrayMenu::onboardingRequested, this, &KorvelAppDelegate::showOnboarding);
    connect(m_trayMenu.get(), &KorvelTrayMenu::quitRequested, this, [this] { requestQuit(true); });

    // Only made here; installCallDetection() connects it to the meetings during start(), and
    // stop() turns it off.
    m_callDetector = std::make_unique<MeetingCallDetector>(
        std::make_unique<MeetingAudioProcessMonitor>(services.audioInputClients(), services.runningApplications()),
        SystemClock::shared(), QtScheduler::shared());

    m_quitStores = std::make_unique<KorvelQuitStores>(m_model->meetings(), m_model->recorder());
    // Someone asked for the reminders: the module joins the rail.
    NotificationCenter::shared().observe(kShowRemindersNotification, this, [this](const QVariant&) {
        // Changes just the preference, so the notification may also arrive before start() has made
        // the rails.
        m_model->preferences().setEnabled(true, QStringLiteral("reminders"));
    });
    // The controller decides about a quit from the meetings and the recorder behind m_quitStores,
    // so that object has to be there first.
    m_quit = std::make_unique<KorvelQuitController>(*m_quitStores, showQuitAlert, QtScheduler::shared());
    connect(m_quit.get(), &KorvelQuitController::quitConfirmed, this, &KorvelAppDelegate::terminateRequested);
}

// What's New was built with a reference to the rails. Resetting both by hand keeps this order
// whatever the order of the members in the class.
KorvelAppDelegate::~KorvelAppDelegate()
{
    // What reads the rails goes before them.
    m_whatsNew.reset();
    m_rails.reset();
}

void KorvelAppDelegate::start()
{
    // A second call while running does nothing; stop() clears the flag again.
    if (m_launched)
        return;
    m_launched = true;
    DisplayServer& server = m_services.displayServer();
    KorvelRailController::Environment environment;
    // The preferences are looked up at each haptic, so a changed setting counts from the next one
    // on.
    environment.haptic = [this](HapticAction action) { m_services.feedback().haptic(action, m_model->preferences()); };
    // The other answers are false until their windows and menus exist.
    KorvelRails::Answers answers;
    answers.hasModalWindow = [] { return QGuiApplication::modalWindow() != nullptr; };
    // Shared because the lambda below goes into a copyable function object; its copies then use
    // one detector, which keeps its state from event to event.
    auto detector = std::make_shared<FileDragDetector>(m_services.dragPasteboard());
    answers.fileDrag = [detector, &server](std::optional<PointerEventType> type, bool buttonPressed,
                                           bool suppressed) {
        // The button state is passed on as a mask, 1 when pressed and 0 when not, and the press
        // time is asked from the display server at each call.
        return detector->update(type, buttonPressed ? 1u : 0u, suppressed, server.pointerPressTime());
    };
    answers.clearFileSelection = [] { return clearFileTraySelection(); };
    answers.accessibilityPanelPresented = [this] { return m_accessibilityGuidance->isPresented(); };
    answers.onboardingHoldsRail = [this] { return m_onboarding->holdsRail(); };
    answers.settingsWindowVisible = [this] { return m_settings->isWindowVisible(); };
    // The rails receive a factory for panels, so they can make one whenever they need it.
    // `environment` and `answers` are moved in and must be complete by this point.
    m_rails = std::make_unique<KorvelRails>(
        *m_model, *m_displays, server,
        [this, &server, &blur = m_services.backgroundBlur()] {
            return std::make_unique<KorvelPanel>(server, &blur, &m_services.desktopWindows());
        },
        std::move(environment), std::move(answers));
    // Connected before m_rails->start(), so no signal sent from then on passes the paste flow by.
    connect(m_rails.get(), &KorvelRails::pasteInterrupted, m_pasteFlow.get(), &KorvelPasteFlow::cancel);
    connect(m_rails.get(), &KorvelRails::leftMouseDownInRail, m_pasteFlow.get(),
            &KorvelPasteFlow::rememberDestination);
    m_rails->start();
    // The paste flow, the onboarding and the tray menu date from the constructor and get the rails
    // only now. The tray menu is shown after that, so its entries cannot be used without them.
    m_pasteFlow->setRails(m_rails.get());
    m_onboarding->setRails(m_rails.get());
    m_trayMenu->setRails(m_rails.get());
    m_trayMenu->show();
    m_meetingReminders = std::make_unique<KorvelMeetingReminders>(*m_model, m_services.desktopWindows());
    m_whatsNew = std::make_unique<KorvelWhatsNew>(m_defaults, m_hadPriorLaunch, *m_model, *m_rails, meetingSearch());
    m_updates->controller().start();
    m_loginItem->start();
    // An entry changed outside Korvel shows when the user comes back.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            m_loginItem->refresh();
    });

    // Set after the paste flow has its rails, so an entry chosen in the model does not reach it
    // too early.
    m_model->setPasteClipboardEntry(
        [this](const ClipboardEntry& entry, const QString& railID) { m_pasteFlow->paste(entry, railID); });

    bindHotKeys();
    installCallDetection();
    m_rails->followPresence(m_services.sessionPresence());
    m_whatsNew->checks().schedule();
    m_whatsNew->checks().update();
    qCInfo(lcApp, "Korvel started.");
    // The zero timer runs once the event loop is reached, so onboarding opens after start() has
    // returned. With `this` as context it is dropped if the delegate goes first.
    if (m_onboardingGate.opensAtLaunch())
        QTimer::singleShot(0, this, [this] { showOnboarding(); });
}

void KorvelAppDelegate::bindHotKeys()
{
    connect(m_hotKeys.get(), &KorvelHotKeys::clipboardPressed, this, &KorvelAppDelegate::showClipboard);
    connect(m_hotKeys.get(), &KorvelHotKeys::meetingSearchPressed, this, &KorvelAppDelegate::showMeetingSearch);
    // The recording is fetched from the model at the moment of the key press and not stored in the
    // connection.
    connect(m_hotKeys.get(), &KorvelHotKeys::markMomentPressed, this,
            [this] { m_model->meetings().recording().markMoment(); });
    // Comes after the connections, so that a key pressed right after binding already has its
    // handler.
    m_hotKeys->bind(m_model->meetings().recording());
}

void KorvelAppDelegate::installCallDetection()
{
    // Ties the detector to the meetings' call watch, the recording preferences and the schedule.
    // It holds no ownership of them, so stop() can drop it while they stay.
    m_callDetection = std::make_unique<KorvelCallDetection>(m_model->meetings().callWatch(), m_model->meetingRecording(),
                                                            m_model->meetingSchedule(), *m_callDetector,
                                                            SystemClock::shared());
}

void KorvelAppDelegate::requestQuit(bool interactive)
{
    // Only passes the request on. The application ends later, when the controller reports
    // quitConfirmed, and a request that is not confirmed changes nothing here.
    m_quit->requestQuit(interactive ? KorvelQuitController::Request::interactive
                                    : KorvelQuitController::Request::unattended);
}

// Also works when start() never ran: the rails, What's New and the update controller are checked
// for null, and resetting an empty call detection does nothing.
void KorvelAppDelegate::stop()
{
    m_launched = false;
    // The quit is confirmed: an update that is ready becomes current for the next start.
    if (KorvelUpdateController* updates = m_updates->ifMade())
        updates->updater().installOnQuit();
    m_pasteFlow->cancel();
    m_hotKeys->unbind();
    m_trayMenu->hide();
    if (m_whatsNew)
        m_whatsNew->checks().stop();
    // Dropped before the detector is switched off, since it was built on that detector. The
    // detector itself is kept.
    m_callDetection.reset();
    m_callDetector->setEnabled(false);
    // Closes the rails but keeps the object, because other flows still have its address; the
    // destructor releases it.
    if (m_rails)
        m_rails->closeAll();
}

void KorvelAppDelegate::showSettings()
{
    m_settings->show();
    emit settingsRequested();
}

void KorvelAppDelegate::showKorvel()
{
    m_trayMenu->showKorvel();
}

void KorvelAppDelegate::showClipboard()
{
    const auto modules = m_model->modules();
    // With no clipboard module among the model's modules, the hot key does nothing at all, not
    // even open the settings.
    if (std::none_of(modules.begin(), modules.end(),
                     [](const KorvelModule& module) { return module.id == QLatin1String("clipboard"); }))
        return;
    // False means the clipboard could not be toggled on a rail, and the settings window opens in
    // its place.
    if (!m_pasteFlow->toggleClipboard())
        showSettings();
}

void KorvelAppDelegate::showMeetingSearch()
{
    meetingSearch().show();
}

MeetingSearchController& KorvelAppDelegate::meetingSearch()
{
    // The hot key, the tray menu and What's New all reach the search through this one controller.
    return m_meetingSearch->controller();
}

void KorvelAppDelegate::showOnboarding()
{
    m_onboarding->show();
}

} // namespace korvel

#include "moc_KorvelAppDelegate.cpp"

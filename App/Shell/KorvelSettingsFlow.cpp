/*
 * Builds the settings window together with the models behind its pages, and shows it on request.
 * The first show() runs makeWindow(), which creates the models from m_sources, gathers pointers to
 * them in a map keyed by QML property name, and passes that map to the window; later calls show
 * the same window again. The map holds plain pointers, so the models, owned here or by the
 * sources, have to outlive the view. Requests to quit or to see what's new leave as signals for
 * the owner of the flow.
 */
#include "App/Shell/KorvelSettingsFlow.h"

#include "App/Model/KorvelModel.h"
#include "App/Shell/GlassWindowBlur.h"
#include "App/Shell/KorvelHotKeys.h"
#include "App/Shell/KorvelLaunchPath.h"
#include "App/Shell/KorvelSettingsWindow.h"
#include "App/Shell/KorvelUpdates.h"
#include "Meetings/Detail/Common/MeetingNotesAvailability.h"
#include "Meetings/Recording/MeetingRecordingPreferences.h"
#include "Meetings/Recording/MeetingScheduledRecordingController.h"
#include "Meetings/Store/MeetingStore.h"
#include "Meetings/Views/MeetingIntelligenceSettingsModel.h"
#include "Modules/Recorder/RecorderStore.h"
#include "Platform/Speech/MeetingSpeechEngine.h"
#include "Settings/KorvelSettingsController.h"
#include "Settings/Korvlets/KorvelAppLanguage.h"
#include "Settings/Korvlets/KorvelDisplaySettingsModel.h"
#include "Settings/Pages/KorvelFeedbackPreview.h"
#include "Settings/Pages/KorvelSpeechModelStatus.h"
#include "Shared/LoginItem/KorvelLoginItemController.h"
#include "Shared/Preferences/KorvelPreferences.h"
#include "Shared/Preferences/LanguageOverride.h"

#include <QCoreApplication>
#include <QLocale>
#include <QQmlEngine>
#include <QQuickView>

namespace korvel {

KorvelSettingsFlow::KorvelSettingsFlow(Sources sources, QObject* parent) : QObject(parent), m_sources(sources) {}

// Defaulted here rather than in the header, where the types held by the unique_ptr members are
// only declared and could not be deleted.
KorvelSettingsFlow::~KorvelSettingsFlow() = default;

void KorvelSettingsFlow::show()
{
    // Refreshed on each show, not just the first, because the window and its models are kept while
    // the login item's state may have changed elsewhere.
    m_sources.loginItem.refresh();
    if (!m_window)
        makeWindow();
    m_window->show();
}

bool KorvelSettingsFlow::isWindowVisible() const
{
    // False before the first show() too, when there is no window yet.
    return m_window && m_window->window() && m_window->window()->isVisible();
}

void KorvelSettingsFlow::makeWindow()
{
    KorvelModel& model = m_sources.model;
    m_controller = std::make_unique<KorvelSettingsController>(&model.preferences(), model.descriptors());
    m_controller->setSupportedLocales(MeetingSpeechEngine::supportedLocales(m_sources.speech));
    m_displaySettings = std::make_unique<KorvelDisplaySettingsModel>(m_sources.displays);
    // Gets the translation already loaded and the best match for the system's languages as
    // separate values. Its callback does not quit by itself: it emits quitRequested and leaves the
    // quitting to whoever is connected.
    m_appLanguage = std::make_unique<KorvelAppLanguage>(
        m_sources.defaults, LanguageOverride::loadedTranslation(),
        LanguageOverride::bestMatch(QLocale::system().uiLanguages()),
        KorvelAppLanguage::Process{QCoreApplication::applicationPid(), korvelLaunchPath()},
        [this] { emit quitRequested(); });
    m_feedbackPreview = std::make_unique<KorvelFeedbackPreview>(m_sources.feedback, model.preferences());
    QVariantMap content{{QStringLiteral("displaySettings"), QVariant::fromValue<QObject*>(m_displaySettings.get())},
                        {QStringLiteral("appLanguage"), QVariant::fromValue<QObject*>(m_appLanguage.get())},
                        {QStringLiteral("loginItem"), QVariant::fromValue<QObject*>(&m_sources.loginItem)},
                        {QStringLiteral("feedbackPreview"), QVariant::fromValue(m_feedbackPreview.get())}};
    // Without a speech model the key is never inserted and m_speechModelStatus stays null, so code
    // using that member has to allow for null.
    if (model.recorder().hasSpeechModel()) {
        m_speechModelStatus = std::make_unique<KorvelSpeechModelStatus>(model.recorder());
        content.insert(QStringLiteral("speechModelStatus"), QVariant::fromValue(m_speechModelStatus.get()));
    }
    m_meetingIntelligence = std::make_unique<MeetingIntelligenceSettingsModel>(
        model.languageModel(), [&model] { return model.meetingNotesAvailability().openSettings(); });
    QVariantMap meetingSettings{
        {QStringLiteral("store"), QVariant::fromValue<QObject*>(&model.meetings())},
        {QStringLiteral("preferences"), QVariant::fromValue<QObject*>(&model.meetingRecording())},
        {QStringLiteral("scheduler"), QVariant::fromValue<QObject*>(&model.meetingSchedule())},
        {QStringLiteral("intelligence"), QVariant::fromValue<QObject*>(m_meetingIntelligence.get())},
        {QStringLiteral("speakers"), QVariant::fromValue<QObject*>(model.meetingSpeakerEngine())}};
    // These objects belong to the model or to m_meetingIntelligence. Marking them as C++ owned
    // keeps the QML engine's garbage collector from deleting them once script code has touched
    // them through the nested map.
    for (const QVariant& owned : std::as_const(meetingSettings))
        QQmlEngine::setObjectOwnership(owned.value<QObject*>(), QQmlEngine::CppOwnership);
    content.insert(QStringLiteral("meetingSettings"), meetingSettings);
    // The content map has to be complete by now, since the window's constructor loads the view
    // with it.
    m_window = std::make_unique<KorvelSettingsWindow>(m_sources.defaults, *m_controller,
                                                      m_sources.hotKeys.controllers(), m_sources.updates.controller(),
                                                      content);
    connect(m_window.get(), &KorvelSettingsWindow::whatsNewRequested, this, &KorvelSettingsFlow::whatsNewRequested);
    blurBehindGlassWindow(*m_window->window(), m_sources.blur);
}

} // namespace korvel

#include "moc_KorvelSettingsFlow.cpp"

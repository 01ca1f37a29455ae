/*
 * Makes the meeting search controller and the question model behind it on the first call of
 * controller(), and hands back the same controller afterwards. The question model comes first
 * because the controller receives a plain pointer to it. Later the window's visibility drives that
 * model: showing the window prepares the meetings, hiding it releases them.
 */
#include "App/Shell/KorvelMeetingSearch.h"

#include "App/Model/KorvelModel.h"
#include "App/Shell/GlassWindowBlur.h"
#include "Core/Clock.h"
#include "Meetings/Detail/Common/MeetingDetailServices.h"
#include "Meetings/Detail/Common/MeetingNotesAvailability.h"
#include "Meetings/Questions/MeetingAskModel.h"
#include "Meetings/Questions/MeetingQuestionAnswerer.h"
#include "Meetings/Search/MeetingSearchController.h"
#include "Meetings/Store/MeetingStore.h"
#include "Platform/DesktopInput/DesktopWindows.h"
#include "Platform/UserAccount.h"

#include <QQuickWindow>

namespace korvel {

KorvelMeetingSearch::KorvelMeetingSearch(KorvelModel& model, DesktopWindows& windows, BackgroundBlur& blur,
                                         std::shared_ptr<const LanguageIdentifier> languages)
    : m_model(model), m_windows(windows), m_blur(blur), m_languages(std::move(languages))
{
}

KorvelMeetingSearch::~KorvelMeetingSearch() = default;

MeetingSearchController& KorvelMeetingSearch::controller()
{
    // Both objects are made in one pass below, so once m_controller is set, m_ask is set too.
    if (m_controller)
        return *m_controller;
    m_ask = std::make_unique<MeetingAskModel>(std::make_shared<MeetingQuestionAnswerer>(m_model.languageModel()),
                                              m_languages);
    // The model is also the context object, so the connection goes away with it.
    QObject::connect(m_ask.get(), &MeetingAskModel::settingsRequested, m_ask.get(),
                     [this] { m_model.meetingNotesAvailability().openSettings(); });
    m_controller = std::make_unique<MeetingSearchController>(MeetingSearchStoreAccess::of(m_model.meetings()),
                                                             QtScheduler::shared(), accountFullName());
    // Not an ownership transfer: m_ask keeps the model, and being declared before m_controller it
    // is destroyed after it.
    m_controller->setAskModel(m_ask.get());
    m_controller->setDetailServices(&m_model.meetingDetailServices());
    m_controller->setActivator([this](QWindow& window) { m_windows.activate(window.winId()); });
    m_controller->setWindowSetup([this](QQuickWindow& window) {
        blurBehindGlassWindow(window, m_blur);
        // The meetings are prepared for questions while the window shows, so that a first
        // question is answered as fast as a later one; they are as large as the transcripts,
        // so they are let go when it hides.
        QObject::connect(&window, &QWindow::visibleChanged, m_ask.get(), [this](bool visible) {
            // The records and the locale are read at each showing, so a meeting added while the
            // window was hidden is included the next time it opens.
            if (visible)
                m_ask->prepareMeetings(m_model.meetings().list().records(),
                                       m_model.meetings().processing().localeIdentifier());
            else
                m_ask->releasePreparedMeetings();
        });
    });
    return *m_controller;
}

} // namespace korvel

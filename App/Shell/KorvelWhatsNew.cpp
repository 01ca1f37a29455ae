/*
 * Answers the questions the checks ask about the surroundings, reading the rails, the stores, the
 * search window and Qt's list of windows, and opens the what's-new window for them. The
 * constructor settles the version gate and hands it to the checks along with this object. Changes
 * of presence on the rails then set the checks going again. The window itself is made on the first
 * showing and kept for later ones.
 */
#include "App/Shell/KorvelWhatsNew.h"

#include "App/Model/KorvelModel.h"
#include "App/Rail/Activity/DockActivity.h"
#include "App/Rail/KorvelRails.h"
#include "Generated/KorvelVersion.h"
#include "Meetings/Search/MeetingSearchController.h"
#include "Meetings/Store/MeetingStore.h"
#include "Modules/Recorder/RecorderStore.h"
#include "Shared/Preferences/LanguageOverride.h"
#include "Updates/WhatsNew/KorvelWhatsNewVersionGate.h"
#include "Updates/WhatsNew/KorvelWhatsNewWindowController.h"

#include <QGuiApplication>
#include <QQuickView>
#include <QWindow>

#include <algorithm>

namespace korvel {

KorvelWhatsNew::KorvelWhatsNew(UserDefaults& defaults, bool hadPriorLaunch, KorvelModel& model, KorvelRails& rails,
                               const MeetingSearchController& search, QObject* parent)
    : QObject(parent), m_model(model), m_rails(rails), m_search(search)
{
    auto gate = std::make_unique<KorvelWhatsNewVersionGate>(
        KorvelWhatsNewVersionGate::settle(defaults, QString::fromLatin1(kKorvelVersion), hadPriorLaunch));
    // The checks hold this object as their surroundings. They are the last member declared and so
    // the first destroyed, while everything they ask about still exists.
    m_checks = std::make_unique<KorvelWhatsNewChecks>(std::move(gate), *this, QtScheduler::shared());
    // Each presence change schedules the checks anew; one that reports cleared also runs an update
    // at once instead of only waiting for the schedule.
    connect(&rails, &KorvelRails::presenceChanged, this, [this](bool cleared) {
        m_checks->schedule();
        if (cleared)
            m_checks->update();
    });
}

KorvelWhatsNew::~KorvelWhatsNew() = default;

bool KorvelWhatsNew::presenceSuspended() const { return m_rails.presenceSuspended(); }

bool KorvelWhatsNew::screenLocked() const { return m_rails.screenLocked(); }

bool KorvelWhatsNew::canPresentReminderPeek() const { return m_rails.canPresentReminderPeek(); }

// An empty peek id means that nothing is peeking.
bool KorvelWhatsNew::isPeeking() const { return !m_model.activity().peekID().isEmpty(); }

bool KorvelWhatsNew::storesAreBusy() const
{
    return m_model.recorder().isBusyForUpdate() || m_model.meetings().isBusyForUpdate();
}

bool KorvelWhatsNew::meetingSearchIsVisible() const
{
    // The search may have no window, which counts as not visible.
    const QQuickView* window = m_search.window();
    return window && window->isVisible();
}

bool KorvelWhatsNew::whatsNewIsVisible() const { return m_window && m_window->isVisible(); }

bool KorvelWhatsNew::otherWindowIsVisible() const
{
    // Qt lists hidden windows too, so those are skipped, and so are the rails' own panels. With a
    // visible rail panel and a visible settings window, the panel is passed over and the settings
    // window makes the answer true.
    const auto windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.begin(), windows.end(), [this](QWindow* window) {
        if (!window->isVisible())
            return false;
        for (const auto& [key, rail] : m_rails.rails())
            if (rail->panel().window() == window)
                return false;
        return true;
    });
}

bool KorvelWhatsNew::showWhatsNew()
{
    // The translation is read and the signal connected only when the window is made, so showing it
    // again does not connect tryMeetings() twice.
    if (!m_window) {
        KorvelWhatsNewWindowController::Parts parts;
        parts.languageCode = LanguageOverride::loadedTranslation();
        m_window = std::make_unique<KorvelWhatsNewWindowController>(std::move(parts));
        connect(m_window.get(), &KorvelWhatsNewWindowController::tryMeetingsChosen, this, &KorvelWhatsNew::tryMeetings);
    }
    return m_window->show();
}

void KorvelWhatsNew::tryMeetings()
{
    // With no rail to aim at, the choice does nothing.
    const std::optional<QString> target = m_rails.targetID(m_rails.pointerDisplayID(), std::nullopt);
    if (!target)
        return;
    m_rails.setLastInteractionID(target);
    // A target id does not guarantee a rail, so the lookup is tested separately. By then the
    // display is already recorded as the last one used.
    if (KorvelRailController* rail = m_rails.rail(*target))
        rail->show(QStringLiteral("calendar"));
}

} // namespace korvel

#include "moc_KorvelWhatsNew.cpp"

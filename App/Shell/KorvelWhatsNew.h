#pragma once
// The what's-new policy of the running application: the window opens once, at a quiet
// moment, for a user who updated; quiet is judged by the rails, the stores and Korvel's other
// windows. "Try it in Agenda" opens the agenda on the rail of the display the user works on.

#include "App/Shell/KorvelWhatsNewChecks.h"

#include <QObject>

#include <memory>

namespace korvel {

class KorvelModel;
class KorvelRails;
class KorvelWhatsNewWindowController;
class MeetingSearchController;
class UserDefaults;

class KorvelWhatsNew final : public QObject, public KorvelWhatsNewChecks::Surroundings {
    Q_OBJECT
public:
    // `hadPriorLaunch`: Korvel ran on this account before this launch. The checks restart
    // whenever the user's presence changes on the rails.
    KorvelWhatsNew(UserDefaults& defaults, bool hadPriorLaunch, KorvelModel& model, KorvelRails& rails,
                   const MeetingSearchController& search, QObject* parent = nullptr);
    ~KorvelWhatsNew() override;

    KorvelWhatsNewChecks& checks() { return *m_checks; }
    // Opens the window regardless of the moment (the settings' action).
    void show() { m_checks->show(); }

    bool presenceSuspended() const override;
    bool screenLocked() const override;
    bool canPresentReminderPeek() const override;
    bool isPeeking() const override;
    bool storesAreBusy() const override;
    bool meetingSearchIsVisible() const override;
    bool whatsNewIsVisible() const override;
    bool otherWindowIsVisible() const override;
    bool showWhatsNew() override;

private:
    void tryMeetings();

    KorvelModel& m_model;
    KorvelRails& m_rails;
    const MeetingSearchController& m_search;
    std::unique_ptr<KorvelWhatsNewWindowController> m_window;
    std::unique_ptr<KorvelWhatsNewChecks> m_checks;
};

} // namespace korvel

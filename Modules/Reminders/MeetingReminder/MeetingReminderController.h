#pragma once
// The "Add reminder" window, shown while the meeting store holds a reminder draft. A new
// draft replaces the window; closing the window drops the draft.

#include "Meetings/Model/MeetingReminderLinks.h"
#include "Meetings/Search/MeetingSearchStoreAccess.h"

#include <QObject>
#include <QQuickView>

#include <functional>
#include <memory>
#include <optional>

namespace korvel {

class MeetingReminderWindow;

class MeetingReminderController final : public QObject {
    Q_OBJECT
public:
    // The review sheet's model for a draft and whether it offers the Reminders module; the
    // window owns it.
    using MakeReview = std::function<QObject*(const MeetingReminderDraft& draft, bool showsKorvelOption)>;

    // `remindersModuleEnabled` answers whether the Reminders module is on the rail; while it
    // is off, the review offers to put it there. Without `makeReview` the window names the
    // draft only.
    MeetingReminderController(MeetingSearchStoreAccess store, std::function<bool()> remindersModuleEnabled,
                              MakeReview makeReview = {}, QObject* parent = nullptr);
    ~MeetingReminderController() override;

    // The open window; null while no draft is shown.
    QQuickView* window() const;
    // As MeetingSearchController::setActivator.
    void setActivator(std::function<void(QWindow&)> activate) { m_activate = std::move(activate); }

private:
    void present(const std::optional<MeetingReminderDraft>& draft);
    static void dismiss(std::unique_ptr<MeetingReminderWindow> window);
    void windowClosed(MeetingReminderWindow* window);

    MeetingSearchStoreAccess m_store;
    std::function<bool()> m_remindersModuleEnabled;
    MakeReview m_makeReview;
    std::unique_ptr<MeetingReminderWindow> m_window;
    std::function<void(QWindow&)> m_activate;
};

} // namespace korvel

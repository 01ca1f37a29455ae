#pragma once
// The meeting search window "Korvel Meetings" and its model. The model exists from the
// start, so results are ready when the window first opens; the window is made on the first
// show and then kept, hidden when closed (its button, Escape or Ctrl+W), with its size, place,
// query and filters.

#include "Core/NotificationCenter.h"
#include "Meetings/Model/MeetingReminderLinks.h"
#include "Meetings/Search/MeetingSearchModel.h"
#include "Meetings/Search/MeetingSearchStoreAccess.h"

#include <QObject>
#include <QPointer>
#include <QQuickView>
#include <QUuid>

#include <functional>
#include <memory>

namespace korvel {

class MeetingSearchController final : public QObject {
    Q_OBJECT
public:
    // Keeps the model's index current with the store's records and follows
    // "KorvelSearchMeetings", "KorvelOpenMeeting" and "KorvelOpenMeetingAction" on `centre`.
    MeetingSearchController(MeetingSearchStoreAccess store, Scheduler& scheduler, QString userFullName,
                            NotificationCenter& centre = NotificationCenter::shared(), QObject* parent = nullptr);
    ~MeetingSearchController() override;

    MeetingSearchModel& model() { return m_model; }
    // The window once made; null before the first show().
    QQuickView* window() const { return m_window.get(); }
    // Asks the window manager to activate a window shown for the user (with the server's
    // time, so focus-stealing prevention lets it through); none leaves it to Qt.
    void setActivator(std::function<void(QWindow&)> activate) { m_activate = std::move(activate); }

    // Finishes the window once it is made, before it is first shown; set before the first show().
    void setWindowSetup(std::function<void(QQuickWindow&)> setup) { m_setupWindow = std::move(setup); }

    // The question model the window's view asks with; set before the first show().
    void setAskModel(QObject* ask) { m_ask = ask; }
    // The clipboard, mail composer and save dialog of a shown meeting's detail view
    // (`MeetingDetailServices`); set before the first show().
    void setDetailServices(QObject* services) { m_services = services; }

    // Brings the window forward, making it on first use.
    void show();
    // Opens the window on the meeting's day with its meeting document; an unknown id is ignored.
    void show(const QUuid& meetingID);
    // Opens the window on the action item of the link; ignored when the meeting or item is gone.
    void show(const MeetingActionReminderLink& link);

private:
    void resetFilters(const MeetingRecord& record);
    std::optional<MeetingRecord> record(const QUuid& id) const;

    MeetingSearchStoreAccess m_store;
    MeetingSearchModel m_model;
    std::unique_ptr<QQuickView> m_window;
    std::function<void(QWindow&)> m_activate;
    std::function<void(QQuickWindow&)> m_setupWindow;
    QPointer<QObject> m_ask;
    QPointer<QObject> m_services;
};

} // namespace korvel

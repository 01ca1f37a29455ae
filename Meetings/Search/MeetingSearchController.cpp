/*
 * Keeps a search model filled from the meeting store and shows it in a window that is created on
 * first use. Notifications and direct callers reach one of three show() overloads. The two that
 * take a target first look it up, then reset the filters and set the requested hit on the model,
 * and finally call the plain show(), which builds the window if needed and brings it forward.
 */
#include "Meetings/Search/MeetingSearchController.h"

#include "Core/Log.h"
#include "Meetings/Model/MeetingNotifications.h"
#include "Meetings/Search/MeetingSearchWindowGeometry.h"
#include "Rendering/Design/Menus/SharedToolTip.h"
#include "Rendering/Design/WindowStyle/ClosableView.h"

#include <QCoreApplication>
#include <QQmlEngine>

namespace korvel {

MeetingSearchController::MeetingSearchController(MeetingSearchStoreAccess store, Scheduler& scheduler,
                                                 QString userFullName, NotificationCenter& centre, QObject* parent)
    : QObject(parent), m_store(std::move(store)), m_model(scheduler, std::move(userFullName))
{
    // The observer reports later changes; the direct update after it indexes the records that are
    // already there.
    m_store.observeRecords(this, [this] { m_model.update(m_store.records()); });
    m_model.update(m_store.records());
    centre.observe(kOpenMeetingActionNotification, this, [this](const QVariant& object) {
        // The payload must have exactly this type; a notification with another or no payload is
        // ignored.
        if (object.metaType() == QMetaType::fromType<MeetingActionReminderLink>())
            show(object.value<MeetingActionReminderLink>());
    });
    centre.observe(kSearchMeetingsNotification, this, [this](const QVariant&) { show(); });
    centre.observe(kOpenMeetingNotification, this, [this](const QVariant& object) {
        if (object.metaType() == QMetaType::fromType<QUuid>())
            show(object.value<QUuid>());
    });
}

// Members are destroyed in reverse order, so the window, whose QML holds a pointer to m_model,
// goes before the model. Keep m_window declared after it.
MeetingSearchController::~MeetingSearchController() = default;

void MeetingSearchController::show()
{
    if (!m_window) {
        const std::optional<QRect> frame = visibleFrameForNewWindow();
        const MeetingSearchWindowSize size = meetingSearchWindowSize(frame);
        m_window = std::make_unique<ClosableView>();
        //: Window title
        m_window->setTitle(QCoreApplication::translate("korvel::MeetingSearchController", "Korvel Meetings"));
        m_window->setColor(QColor::fromRgbF(0.07f, 0.07f, 0.075f));
        m_window->setResizeMode(QQuickView::SizeRootObjectToView);
        m_window->resize(size.content);
        m_window->setMinimumSize(size.minimum);
        // Must precede setSource(), which creates the root object with these values. The ask model
        // and services are read once here, so setting them later does not reach an existing
        // window.
        m_window->setInitialProperties({{QStringLiteral("model"), QVariant::fromValue<QObject*>(&m_model)},
                                        {QStringLiteral("store"), QVariant::fromValue<QObject*>(m_store.store)},
                                        {QStringLiteral("ask"), QVariant::fromValue<QObject*>(m_ask.data())},
                                        {QStringLiteral("services"), QVariant::fromValue<QObject*>(m_services.data())}});
        // The import path must also be known before setSource() resolves the QML imports.
        m_window->engine()->addImportPath(QStringLiteral("qrc:/"));
        useKorvelToolTip(*m_window->engine());
        m_window->setSource(QUrl(QStringLiteral("qrc:/Korvel/Meetings/Search/MeetingSearchWindowRoot.qml")));
        if (m_window->status() == QQuickView::Error)
            for (const QQmlError& error : m_window->errors())
                qCWarning(lcApp, "The meeting search window did not load: %s", qPrintable(error.toString()));
        // Without a known screen frame, a 1200 by 800 area at the origin is used for centring.
        m_window->setPosition(centredOrigin(frame.value_or(QRect(0, 0, 1200, 800)), size.content));
        if (m_setupWindow)
            m_setupWindow(*m_window);
    }
    // Also brings back a closed window, which is hidden rather than destroyed. The activator runs
    // last, on a window already shown.
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
    if (m_activate)
        m_activate(*m_window);
}

// Returns a copy, so the caller's record does not depend on the store's list staying unchanged.
std::optional<MeetingRecord> MeetingSearchController::record(const QUuid& id) const
{
    for (const MeetingRecord& record : m_store.records())
        if (record.id == id)
            return record;
    return std::nullopt;
}

// Clears what an earlier search left behind, since an old query, scope or category could hide the
// requested hit, and selects the meeting's day.
void MeetingSearchController::resetFilters(const MeetingRecord& record)
{
    m_model.setQuery({});
    m_model.setScope(MeetingSearchScope::all);
    m_model.setCategory(std::nullopt);
    m_model.setSelectedDate(record.startedAt.toDateTime());
}

// The lookup comes first, so an unknown id leaves the user's query and filters as they were.
void MeetingSearchController::show(const QUuid& meetingID)
{
    const std::optional<MeetingRecord> meeting = record(meetingID);
    if (!meeting)
        return;
    resetFilters(*meeting);
    m_model.setRequestedHit(meetingDocumentHit(*meeting));
    show();
}

void MeetingSearchController::show(const MeetingActionReminderLink& link)
{
    const std::optional<MeetingRecord> meeting = record(link.meetingID);
    // Action items live in the summary, so without one there is nothing to open.
    if (!meeting || !meeting->summary)
        return;
    for (const MeetingActionItem& item : meeting->summary->actionItems) {
        if (item.id != link.actionID)
            continue;
        // Reached only once the item is found, so an outdated link changes no filters and opens no
        // window.
        resetFilters(*meeting);
        m_model.setRequestedHit(meetingActionHit(*meeting, item));
        show();
        return;
    }
}

} // namespace korvel

#include "moc_MeetingSearchController.cpp"

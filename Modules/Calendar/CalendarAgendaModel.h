#pragma once
// What the agenda view shows of the calendar store, computed once on every change of the store
// (property reads only read it):
// the heading, the week strip, the featured card or the empty day, the timeline rows, the
// connection prompt and the open event's detail. Its only state is `detailId`, the identity
// of the event whose detail is open; it serves the store's focus requests.

#include "Modules/Calendar/AgendaDaysModel.h"
#include "Modules/Calendar/AgendaTimelineModel.h"
#include "Modules/Calendar/CalendarAgenda.h"
#include "Modules/Calendar/CalendarAgendaStore.h"

#include <QColor>
#include <QLocale>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace korvel {

class CalendarAgendaModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CalendarAgendaStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QColor accent READ accent WRITE setAccent NOTIFY accentChanged)
    Q_PROPERTY(QString detailId READ detailId WRITE setDetailId NOTIFY detailIdChanged)
    // The identity of the open event, or empty: the module scroll view goes to the top on a change.
    Q_PROPERTY(QString detailEventIdentity READ detailEventIdentity NOTIFY changed)
    Q_PROPERTY(QVariantMap detail READ detail NOTIFY changed)

    Q_PROPERTY(bool connected READ connected NOTIFY changed)
    Q_PROPERTY(bool connecting READ connecting NOTIFY changed)
    Q_PROPERTY(QString connectionExplanation READ connectionExplanation NOTIFY changed)
    Q_PROPERTY(QString connectionButtonTitle READ connectionButtonTitle NOTIFY changed)

    Q_PROPERTY(QString weekdayText READ weekdayText NOTIFY changed)
    Q_PROPERTY(QString dateText READ dateText NOTIFY changed)
    Q_PROPERTY(AgendaDaysModel* days READ days CONSTANT)

    Q_PROPERTY(QVariantMap featured READ featured NOTIFY changed)
    Q_PROPERTY(QString emptyDaySentence READ emptyDaySentence NOTIFY changed)
    Q_PROPERTY(QString eventsCountText READ eventsCountText NOTIFY changed)
    Q_PROPERTY(AgendaTimelineModel* timeline READ timeline CONSTANT)
public:
    explicit CalendarAgendaModel(QObject* parent = nullptr);

    CalendarAgendaStore* store() const { return m_store; }
    void setStore(CalendarAgendaStore* store);
    QColor accent() const { return m_accent; }
    void setAccent(const QColor& accent);
    const QString& detailId() const { return m_detailId; }
    void setDetailId(const QString& id);
    // The locale of the dates; the default locale unless set.
    void setLocale(const QLocale& locale);

    QString detailEventIdentity() const;
    QVariantMap detail() const;
    bool connected() const;
    bool connecting() const;
    QString connectionExplanation() const;
    QString connectionButtonTitle() const;
    QString weekdayText() const;
    QString dateText() const;
    AgendaDaysModel* days() { return &m_days; }
    QVariantMap featured() const;
    QString emptyDaySentence() const;
    QString eventsCountText() const;
    AgendaTimelineModel* timeline() { return &m_timeline; }

    // Opens the detail of the event with this identity.
    Q_INVOKABLE void showDetail(const QString& identity);
    // Serves the store's focus request when an event of the day matches it; else it stays pending.
    Q_INVOKABLE void openFocusedEvent();
    // The week strip's day at `index` (0–6).
    Q_INVOKABLE void selectDay(int index);
    Q_INVOKABLE void showWeek(int offset);
    Q_INVOKABLE void showToday();
    // The prompt's button: the settings page when denied, else a request for access.
    Q_INVOKABLE void connectOrOpenSettings();

signals:
    void storeChanged();
    void accentChanged();
    void detailIdChanged();
    void changed();
    // The open event left the store's events; the pane closes with the confirmation animation.
    void detailClosedByChange();

private:
    // Computes the day and its lists from the store, then signals `changed`.
    void update();
    void computeDay();
    void updateFromEvents();
    void publishDays();
    void publishTimeline();

    QPointer<CalendarAgendaStore> m_store;
    QColor m_accent;
    QString m_detailId;
    QLocale m_locale;
    QStringList m_identities; // of the store's events, in their order
    std::optional<CalendarAgenda> m_day;
    std::optional<CalendarEvent> m_detailEvent;
    AgendaDaysModel m_days;
    QString m_dayTextsKey; // the locale and zone the days' texts were formatted in
    AgendaTimelineModel m_timeline;
};

} // namespace korvel

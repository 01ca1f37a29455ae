#pragma once
// What the brief panel and the brief hint show of a MeetingBrief, and the panel's two
// actions. The brief comes from its host as a QVariant holding a MeetingBrief; the dates are
// written relative to the moment the view reads them, and nothing refreshes them on a timer.

#include "Core/Clock.h"
#include "Meetings/Brief/MeetingBrief.h"
#include "Meetings/Brief/MeetingBriefActionsModel.h"
#include "Meetings/Brief/MeetingBriefPointsModel.h"
#include "Meetings/Store/MeetingStore.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QVariant>

namespace korvel {

class MeetingBriefModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MeetingStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QVariant brief READ brief WRITE setBrief NOTIFY briefChanged)
    Q_PROPERTY(bool hasBrief READ hasBrief NOTIFY briefChanged)
    Q_PROPERTY(QString relativeDate READ relativeDate NOTIFY briefChanged)
    Q_PROPERTY(QString hintText READ hintText NOTIFY briefChanged)
    // Empty unless the brief has neither points nor open actions.
    Q_PROPERTY(QString transcriptText READ transcriptText NOTIFY briefChanged)
    // Both follow every assignment of the brief row by row.
    Q_PROPERTY(korvel::MeetingBriefPointsModel* points READ points CONSTANT)
    Q_PROPERTY(korvel::MeetingBriefActionsModel* openActions READ openActions CONSTANT)
    Q_PROPERTY(QString heading READ heading CONSTANT)
    Q_PROPERTY(QString openNotesLabel READ openNotesLabel CONSTANT)
    Q_PROPERTY(QString stillOpenCaption READ stillOpenCaption CONSTANT)
    Q_PROPERTY(QString panelLabel READ panelLabel CONSTANT)
public:
    explicit MeetingBriefModel(QObject* parent = nullptr) : QObject(parent) {}

    MeetingStore* store() const { return m_store; }
    void setStore(MeetingStore* store);
    QVariant brief() const;
    void setBrief(const QVariant& brief);
    // The clock "now" is read from; the system clock unless a test sets one.
    void setClock(const Clock& clock) { m_clock = &clock; }

    bool hasBrief() const { return m_brief.has_value(); }
    QString relativeDate() const;
    QString hintText() const;
    QString transcriptText() const;
    MeetingBriefPointsModel* points() { return &m_points; }
    MeetingBriefActionsModel* openActions() { return &m_openActions; }
    QString heading() const;
    QString openNotesLabel() const;
    QString stillOpenCaption() const;
    QString panelLabel() const;

    // Posts "KorvelOpenMeeting" with the previous meeting's id.
    Q_INVOKABLE void openNotes() const;
    // Asks the store to tick off the open action at `index`, in the meeting that holds it.
    Q_INVOKABLE void complete(int index) const;

signals:
    void storeChanged();
    void briefChanged();

private:
    void refreshRows();

    QPointer<MeetingStore> m_store;
    std::optional<MeetingBrief> m_brief;

    const Clock* m_clock = &SystemClock::shared();
    MeetingBriefPointsModel m_points{this};
    MeetingBriefActionsModel m_openActions{this};
};

} // namespace korvel

#pragma once
// What the brief panel and the brief hint show of a MeetingBrief, and the panel's two
// actions. The brief comes from its host as a QVariant holding a MeetingBrief; the dates are
// written relative to the moment the view reads them, and nothing refreshes them on a timer.

#include "Core/Clock.h"
#include "Meetings/Brief/MeetingBrief.h"
#include "Meetings/Store/MeetingStore.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QVariant>

namespace korvel {

class MeetingBriefModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* store READ storeObject WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QVariant brief READ brief WRITE setBrief NOTIFY briefChanged)
    Q_PROPERTY(bool hasBrief READ hasBrief NOTIFY briefChanged)
    Q_PROPERTY(QString relativeDate READ relativeDate NOTIFY briefChanged)
    Q_PROPERTY(QString hintText READ hintText NOTIFY briefChanged)
    // Empty unless the brief has neither points nor open actions.
    Q_PROPERTY(QString transcriptText READ transcriptText NOTIFY briefChanged)
    // Each point as {id, text}.
    Q_PROPERTY(QVariantList points READ points NOTIFY briefChanged)
    // Each open action as {id, text, detail, completeLabel}.
    Q_PROPERTY(QVariantList openActions READ openActions NOTIFY briefChanged)
    Q_PROPERTY(QString heading READ heading CONSTANT)
    Q_PROPERTY(QString openNotesLabel READ openNotesLabel CONSTANT)
    Q_PROPERTY(QString stillOpenCaption READ stillOpenCaption CONSTANT)
    Q_PROPERTY(QString panelLabel READ panelLabel CONSTANT)
public:
    using QObject::QObject;

    QObject* storeObject() const { return m_store; }
    void setStore(QObject* store);
    QVariant brief() const;
    void setBrief(const QVariant& brief);
    // The clock "now" is read from; the system clock unless a test sets one.
    void setClock(const Clock& clock) { m_clock = &clock; }

    bool hasBrief() const { return m_brief.has_value(); }
    QString relativeDate() const;
    QString hintText() const;
    QString transcriptText() const;
    QVariantList points() const;
    QVariantList openActions() const;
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
    QPointer<MeetingStore> m_store;
    std::optional<MeetingBrief> m_brief;
    const Clock* m_clock = &SystemClock::shared();
};

} // namespace korvel

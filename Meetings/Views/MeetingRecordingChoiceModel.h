/*
 * Lets QML show and change whether one event is recorded. The inputs are writable properties, the
 * derived texts are computed on demand, and the three menu actions go through one private setter
 * that takes an optional bool. Fixed labels are constant properties, while whatever depends on the
 * inputs shares the changed signal.
 */
#pragma once
// The model of the per-event recording choice (`MeetingRecordingChoice`): the label,
// explanation and menu of one event occurrence, following the shared recording preferences,
// and the menu's three actions, which write the occurrence's override.

#include "Meetings/Recording/MeetingRecordingPreferences.h"
#include "Meetings/Views/MeetingEventCardRules.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QVariant>

namespace korvel {

class MeetingRecordingChoiceModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A MeetingRecordingPreferences.
    Q_PROPERTY(MeetingRecordingPreferences* preferences READ preferences WRITE setPreferences NOTIFY changed)
    // A MeetingEventContext.
    Q_PROPERTY(QVariant event READ eventContext WRITE setEvent NOTIFY changed)
    Q_PROPERTY(bool isDefaultEligible READ isDefaultEligible WRITE setDefaultEligible NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString accessibleName READ accessibleName CONSTANT)
    Q_PROPERTY(QString choice READ choice NOTIFY changed)
    Q_PROPERTY(QString explanation READ explanation NOTIFY changed)
    Q_PROPERTY(QString useSettingsTitle READ useSettingsTitle NOTIFY changed)
    Q_PROPERTY(QString onTitle READ onTitle CONSTANT)
    Q_PROPERTY(QString offTitle READ offTitle CONSTANT)
public:
    using QObject::QObject;

    MeetingRecordingPreferences* preferences() const { return m_preferences; }
    void setPreferences(MeetingRecordingPreferences* preferences);
    // Wraps the context in a variant, the same form setEvent unpacks, so a value read from one
    // model can be assigned to another.
    QVariant eventContext() const { return QVariant::fromValue(m_event); }
    void setEvent(const QVariant& event);
    bool isDefaultEligible() const { return m_isDefaultEligible; }
    void setDefaultEligible(bool eligible);

    QString title() const { return meetingRecordingChoiceTitle(); }
    QString accessibleName() const { return meetingRecordingChoiceAccessibleName(); }
    QString choice() const { return texts().choice; }
    QString explanation() const { return texts().explanation; }
    QString useSettingsTitle() const { return texts().useSettingsTitle; }
    QString onTitle() const { return meetingRecordingChoiceOnTitle(); }
    QString offTitle() const { return meetingRecordingChoiceOffTitle(); }

    // The menu's entries: follow the settings, on, off for this occurrence.
    Q_INVOKABLE void useSettings() { setOverride(std::nullopt); }
    // Stores an explicit true, which differs from following the settings even when those would
    // also record.
    Q_INVOKABLE void turnOn() { setOverride(true); }
    // Stores an explicit false; it must not be confused with the empty optional, which means no
    // override.
    Q_INVOKABLE void turnOff() { setOverride(false); }

signals:
    void changed();

private:
    // Builds all the texts together, so choice, explanation and useSettingsTitle come from the
    // same rule and inputs.
    MeetingRecordingChoiceTexts texts() const;
    // Three-way value: empty follows the settings, true is on, false is off. Does nothing without
    // preferences.
    void setOverride(std::optional<bool> value);

    // Not owned. The pointer becomes null when the preferences are destroyed, which is why users
    // of it test it first.
    QPointer<MeetingRecordingPreferences> m_preferences;
    // Handles of the links to the current preferences, kept so that setPreferences can cut exactly
    // these when the object changes.
    QList<QMetaObject::Connection> m_connections;
    MeetingEventContext m_event;
    bool m_isDefaultEligible = false;
};

} // namespace korvel

#pragma once
// The model of the meeting settings page (`MeetingAutoRecordingSettingsView`): its five
// switches, written at once through the recording preferences or straight into their
// user-defaults keys, the scheduled recording's status line, and the learned spellings with
// Show, Hide and Forget. The user defaults are the recording preferences' own store.

#include "Meetings/Recording/MeetingRecordingPreferences.h"
#include "Meetings/Recording/MeetingScheduledRecordingController.h"
#include "Meetings/Views/MeetingSettingsRules.h"
#include "Meetings/Views/MeetingVocabularyRowsModel.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QVariantList>

namespace korvel {

class MeetingSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A MeetingRecordingPreferences.
    Q_PROPERTY(MeetingRecordingPreferences* preferences READ preferences WRITE setPreferences NOTIFY preferencesChanged)
    // A MeetingScheduledRecordingController, or none.
    Q_PROPERTY(MeetingScheduledRecordingController* scheduler READ scheduler WRITE setScheduler NOTIFY schedulerChanged)
    // Each switch as {id, title, detail, isOn}, in the page's order.
    Q_PROPERTY(QVariantList switches READ switches NOTIFY switchesChanged)
    // Why a scheduled recording cannot start; empty when nothing blocks it.
    Q_PROPERTY(QString schedulerMessage READ schedulerMessage NOTIFY schedulerChanged)

    Q_PROPERTY(QString vocabularyTitle READ vocabularyTitle CONSTANT)
    Q_PROPERTY(QString vocabularyDescription READ vocabularyDescription CONSTANT)
    Q_PROPERTY(QString vocabularyEmptyText READ vocabularyEmptyText CONSTANT)
    Q_PROPERTY(int vocabularyCount READ vocabularyCount NOTIFY vocabularyChanged)
    Q_PROPERTY(bool vocabularyExpanded READ vocabularyExpanded NOTIFY vocabularyChanged)
    Q_PROPERTY(QString vocabularyToggleTitle READ vocabularyToggleTitle NOTIFY vocabularyChanged)
    // The corrections, newest first, changed row by row with the stored vocabulary.
    Q_PROPERTY(korvel::MeetingVocabularyRowsModel* vocabularyRows READ vocabularyRows CONSTANT)
public:
    explicit MeetingSettingsModel(QObject* parent = nullptr) : QObject(parent) {}

    MeetingRecordingPreferences* preferences() const { return m_preferences; }
    void setPreferences(MeetingRecordingPreferences* preferences);
    MeetingScheduledRecordingController* scheduler() const { return m_scheduler; }
    void setScheduler(MeetingScheduledRecordingController* scheduler);

    QVariantList switches() const;
    QString schedulerMessage() const;
    QString vocabularyTitle() const { return meetingVocabularyTitle(); }
    QString vocabularyDescription() const { return meetingVocabularyDescription(); }
    QString vocabularyEmptyText() const { return meetingVocabularyEmptyText(); }
    int vocabularyCount() const { return int(m_vocabulary.corrections.size()); }
    bool vocabularyExpanded() const { return m_vocabularyExpanded; }
    QString vocabularyToggleTitle() const { return meetingVocabularyToggleTitle(m_vocabularyExpanded, vocabularyCount()); }
    MeetingVocabularyRowsModel* vocabularyRows() { return &m_vocabularyRows; }

    // Turns the switch with this id (its index in `switches`) on or off, stored at once.
    Q_INVOKABLE void setSwitch(int id, bool on);
    // Opens or closes the list of learned spellings.
    Q_INVOKABLE void toggleVocabulary();
    // Forgets the correction shown at `index` of `vocabularyRows`, every copy of it.
    Q_INVOKABLE void forget(int index);

signals:
    void preferencesChanged();
    void schedulerChanged();
    void switchesChanged();
    void vocabularyChanged();

private:
    UserDefaults* defaults() const { return m_preferences ? &m_preferences->userDefaults() : nullptr; }
    void defaultsChanged(const QString& key);
    // Shows the stored vocabulary when it differs from the shown one.
    void reloadVocabulary();
    void showVocabulary(MeetingVocabulary vocabulary);

    QPointer<MeetingRecordingPreferences> m_preferences;
    QPointer<MeetingScheduledRecordingController> m_scheduler;
    QList<QMetaObject::Connection> m_preferenceConnections;
    QMetaObject::Connection m_schedulerConnection;
    MeetingVocabulary m_vocabulary;
    MeetingVocabularyRowsModel m_vocabularyRows{this};
    bool m_vocabularyExpanded = false;
};

} // namespace korvel

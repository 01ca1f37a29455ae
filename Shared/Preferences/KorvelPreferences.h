#pragma once
// The store of every user setting of the rail and its modules: one value, kept as one
// JSON document under "korvel.preferences.v1" in the user defaults.
//
// Reading: values() (C++), or the properties below (views). Changing: setValues() with
// a whole value or update() with a function that edits one field; every assignment,
// also of an equal value, emits valuesChanged() and then writes the whole document.
// preview() assigns and publishes without writing: the document keeps storedValues().
// A stored document that does not decode gives the defaults; it stays stored (and is
// copied to "korvel.preferences.v1.unreadable") until the first change replaces it.
// Construction writes nothing. Main thread only.

#include "Shared/Preferences/KorvelPreferencesValues.h"
#include "Shared/Preferences/SettingsDocument.h"

#include <QColor>
#include <QObject>
#include <QStringList>

namespace korvel {

class UserDefaults;

class KorvelPreferences : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList orderedIDs READ orderedIDs NOTIFY valuesChanged)
    Q_PROPERTY(QStringList enabledIDs READ enabledIDs NOTIFY valuesChanged)
    Q_PROPERTY(bool usesColorIcons READ usesColorIcons NOTIFY valuesChanged)
    Q_PROPERTY(bool glassSurface READ glassSurface NOTIFY valuesChanged)
    Q_PROPERTY(double peekDuration READ peekDuration NOTIFY valuesChanged)
    Q_PROPERTY(double calendarLeadMinutes READ calendarLeadMinutes NOTIFY valuesChanged)
    Q_PROPERTY(double playbackQualificationDelay READ playbackQualificationDelay NOTIFY valuesChanged)
    Q_PROPERTY(bool meetingSoundEnabled READ meetingSoundEnabled NOTIFY valuesChanged)
    Q_PROPERTY(QString meetingChime READ meetingChime NOTIFY valuesChanged)
    Q_PROPERTY(double meetingVolume READ meetingVolume NOTIFY valuesChanged)
    Q_PROPERTY(bool recorderAutoTranscribe READ recorderAutoTranscribe NOTIFY valuesChanged)
    Q_PROPERTY(QString transcriptionLanguage READ transcriptionLanguage NOTIFY valuesChanged)

public:
    using Values = KorvelPreferencesValues;
    using RGBA = PreferenceRGBA;
    using PeekPolicy = korvel::PeekPolicy;
    using HapticAction = korvel::HapticAction;
    using Chime = korvel::Chime;
    using IconStyle = korvel::IconStyle;

    static constexpr const char* storageKey = "korvel.preferences.v1";

    explicit KorvelPreferences(UserDefaults& defaults, QObject* parent = nullptr);

    const Values& values() const { return m_values; }
    void setValues(Values values);
    // Assigns and publishes like setValues() but writes nothing: a choice still being made,
    // which the next setValues() stores with the rest.
    void preview(Values values);
    // The value the document holds: the last one written, else the one loaded.
    const Values& storedValues() const { return m_stored; }
    // Edits a copy of the value and assigns it: one publication, one write.
    template <typename F>
    void update(F edit)
    {
        Values next = m_values;
        edit(next);
        setValues(std::move(next));
    }

    // Switches a module on or off as one assignment. A module switched on whose id the
    // order lacks is appended to the order, so it always has a place on the rail.
    Q_INVOKABLE void setEnabled(bool enabled, const QString& moduleID);

    // The module's accent as the rail shows it: a 0.82 grey in monochrome style, else
    // the user's colour for the module, else `fallback` (the catalogue accent).
    QColor color(const QString& moduleID, const QColor& fallback) const;

    QStringList orderedIDs() const { return m_values.orderedIDs; }
    QStringList enabledIDs() const;
    bool usesColorIcons() const { return m_values.iconStyle == IconStyle::color; }
    bool glassSurface() const { return m_values.surfaceStyle == KorvelSurfaceStyle::glass; }
    double peekDuration() const { return m_values.peekDuration; }
    double calendarLeadMinutes() const { return m_values.calendarLeadMinutes; }
    double playbackQualificationDelay() const { return m_values.playbackQualificationDelay; }
    bool meetingSoundEnabled() const { return m_values.meetingSoundEnabled; }
    QString meetingChime() const { return QString::fromLatin1(rawValue(m_values.meetingChime)); }
    double meetingVolume() const { return m_values.meetingVolume; }
    bool recorderAutoTranscribe() const { return m_values.recorderAutoTranscribe; }
    QString transcriptionLanguage() const { return m_values.transcriptionLanguage; }

signals:
    // Emitted on every assignment, before the document is written.
    void valuesChanged();

private:
    SettingsDocument m_document;
    Values m_values;
    Values m_stored;
};

} // namespace korvel

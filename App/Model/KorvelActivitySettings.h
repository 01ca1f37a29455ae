/*
 * Adapts the preferences to the interface the live-activity model asks, so that the model needs no
 * knowledge of how they are stored.
 */
#pragma once
// The preferences as the live-activity model reads them.

#include "App/Rail/Activity/DockActivitySettings.h"

namespace korvel {

class KorvelPreferences;

class KorvelActivitySettings final : public DockActivitySettings {
    Q_OBJECT
public:
    explicit KorvelActivitySettings(const KorvelPreferences& preferences, QObject* parent = nullptr);

    bool isEnabled(const QString& moduleID) const override;
    bool allowsPeek(const QString& moduleID) const override;
    bool peeksPersistently(const QString& moduleID) const override;
    double peekDuration() const override;
    double calendarLeadMinutes() const override;
    double playbackQualificationDelay() const override;
    bool meetingSoundEnabled() const override;

private:
    // Held by reference and read on every call, so the preferences must outlive this object.
    const KorvelPreferences& m_preferences;
};

} // namespace korvel

#pragma once
// Whether the playing track has earned its announcement: it must play, with a title, unchanged
// for the set delay (0–10 s) while the media module is on the rail and may peek. Each new
// playback waits afresh; a change of the settings restarts a wait whose delay changed and
// drops the qualification once the module may no longer peek. Main thread only.

#include "App/Rail/Activity/DockActivitySources.h"
#include "Core/Clock.h"

#include <QObject>

#include <optional>

namespace korvel {

class DockActivitySettings;

class RailMediaQualifier final : public QObject {
    Q_OBJECT
public:
    RailMediaQualifier(const DockActivitySettings& settings, Scheduler& scheduler, QObject* parent = nullptr);

    // The latest playback; after the end of playback it is kept as not playing.
    const std::optional<DockMediaPlayback>& playback() const { return m_last; }
    // The latest playback has waited out its delay.
    bool isQualified() const { return m_isQualified; }

    // A new playback, which waits for its delay.
    void change(const DockMediaPlayback& playback);
    // The playback ended.
    void stop();
    // Reads the settings again.
    void settingsChanged();

signals:
    // The latest playback has just waited out its delay.
    void qualified();

private:
    void qualify(const DockMediaPlayback& playback);
    bool mayAnnounce() const;

    const DockActivitySettings& m_settings;
    Scheduler& m_scheduler;
    TimerHandle m_wait;
    std::optional<DockMediaPlayback> m_last;
    bool m_isQualified = false;
    double m_delay = 0;
};

} // namespace korvel

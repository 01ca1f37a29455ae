#pragma once
// Announces a change of the process-wide reduce-motion or reduce-transparency answer, so
// views bound to them redraw. Readers still query the answer itself at each use.

#include <QObject>

namespace korvel {

class AccessibilitySettingsNotifier : public QObject {
    Q_OBJECT
public:
    static AccessibilitySettingsNotifier& shared();
    // Emits `changed` on the notifier's thread, queued when called from another.
    void announce();

signals:
    void changed();
};

} // namespace korvel

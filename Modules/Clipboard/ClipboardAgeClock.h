#pragma once
// The moment the clipboard panel's rows count their ages from ("5 minutes ago"): read from the
// store's clock when `active` turns on and whenever the page of entries changes, and, while
// active, again each time the age of an entry on the page next reads differently. Main thread
// only.

#include "Core/Clock.h"
#include "Modules/Clipboard/ClipboardPanelStore.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace korvel {

class ClipboardAgeClock : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvel::ClipboardPanelStore* store READ store WRITE setStore NOTIFY storeChanged)
    // The panel is open: its rows are seen.
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
    // Seconds since 2001.
    Q_PROPERTY(double now READ now NOTIFY nowChanged)
public:
    using QObject::QObject;

    ClipboardPanelStore* store() const { return m_store; }
    void setStore(ClipboardPanelStore* store);
    bool isActive() const { return m_active; }
    void setActive(bool active);
    double now() const { return m_now; }

signals:
    void storeChanged();
    void activeChanged();
    void nowChanged();

private:
    // Reads the clock, then waits for the next change of an age while active.
    void refresh();

    QPointer<ClipboardPanelStore> m_store;
    QMetaObject::Connection m_entriesConnection;
    bool m_active = false;
    double m_now = 0;
    TimerHandle m_next;
};

} // namespace korvel

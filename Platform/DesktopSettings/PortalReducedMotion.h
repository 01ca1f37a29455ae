#pragma once
// The desktop's "reduce motion" answer, read from the xdg-desktop-portal Settings interface:
// org.gnome.desktop.interface enable-animations, where false means reduced. Read once at
// start() and again on every change the portal announces. Without a portal, or with no such
// setting, motion is not reduced. Main thread only.

#include <QObject>
#include <QString>
#include <QVariant>

namespace korvel {

class PortalReducedMotion : public QObject {
    Q_OBJECT
public:
    // Uses the session bus, or the named connection when `connectionName` is given.
    explicit PortalReducedMotion(QString connectionName = {}, QObject* parent = nullptr);

    // Reads the setting (asynchronously) and starts listening for changes.
    void start();
    // The latest answer; false until the portal has answered.
    bool reducesMotion() const { return m_reduced; }

signals:
    // The answer changed.
    void changed(bool reducesMotion);
    // start()'s read has its reply, an answer or an error (no portal, no such setting), and
    // reducesMotion() holds what it said.
    void settled();

private:
    void apply(const QVariant& value);

    QString m_connectionName;
    bool m_reduced = false;
};

} // namespace korvel

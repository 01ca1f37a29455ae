#pragma once
// A private session bus with the accessibility bus turned on, as a screen reader turns it on
// (at-spi2-core's launcher, started by the bus), and the applications on it read as a screen
// reader reads them: each accessible object's role, name and children over AT-SPI.

#include <QList>
#include <QProcess>
#include <QString>

#include <optional>

namespace korvel::test {

// An accessible object and everything under it.
struct AccessibleNode {
    QString role; // AT-SPI's role name: "frame", "push button", "page tab"…
    QString name;
    QList<AccessibleNode> children;

    // Whether this object or one under it has `role` and `name`.
    bool holds(const QString& role, const QString& name) const;
};

class AccessibilityBus {
public:
    // Starts the session bus with `environment` (its XDG_RUNTIME_DIR holds the accessibility
    // bus's socket) and turns accessibility on; ready() says whether that worked.
    explicit AccessibilityBus(const QProcessEnvironment& environment);
    ~AccessibilityBus();
    AccessibilityBus(const AccessibilityBus&) = delete;
    AccessibilityBus& operator=(const AccessibilityBus&) = delete;

    bool ready() const { return !m_accessibilityAddress.isEmpty(); }
    // What fails when it is not ready.
    const QString& error() const { return m_error; }
    // The session bus's address, for the applications started on it.
    const QString& sessionAddress() const { return m_sessionAddress; }

    // The application registered as `name`, with its windows and what they hold; none while it
    // is not registered.
    std::optional<AccessibleNode> application(const QString& name) const;

private:
    QProcess m_daemon;
    QString m_sessionAddress;
    QString m_accessibilityAddress;
    QString m_error;
};

} // namespace korvel::test

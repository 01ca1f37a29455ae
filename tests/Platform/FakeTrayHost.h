#pragma once
// A stand-in for a desktop's tray host on the private session bus of the test services: its
// StatusNotifierWatcher says a host is there, so Qt shows a tray item over D-Bus and registers
// it here, and the host's clicks reach the item as a tray would send them.

#include <QPoint>
#include <QStringList>

#include <memory>

namespace korvel::test {

class FakeTrayHost {
public:
    FakeTrayHost();
    ~FakeTrayHost();
    FakeTrayHost(const FakeTrayHost&) = delete;
    FakeTrayHost& operator=(const FakeTrayHost&) = delete;

    // The watcher's name is owned.
    bool running() const;
    // The services of the items registered so far, in order.
    QStringList items() const;
    // A left click on the item of `service` at `at` on the screen: its Activate.
    void leftClick(const QString& service, QPoint at);

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

} // namespace korvel::test

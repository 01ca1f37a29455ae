#pragma once
// An updater for tests: state set by hand, every call logged, and its questions to the
// delegate asked on demand.

#include "Platform/Updater/Updater.h"

#include <QStringList>

#include <optional>

namespace korvel::test {

class FakeUpdater final : public Updater {
public:
    explicit FakeUpdater(QStringList& log) : m_log(log) {}

    bool canCheckForUpdates() const override { return canCheck; }
    bool automaticallyChecksForUpdates() const override { return checks; }
    bool automaticallyDownloadsUpdates() const override { return downloads; }
    std::optional<ReferenceDate> lastUpdateCheckDate() const override { return lastCheck; }
    void setAutomaticallyChecksForUpdates(bool value) override
    {
        m_log << QStringLiteral("setAutomaticallyChecks %1").arg(value);
    }
    void setAutomaticallyDownloadsUpdates(bool value) override
    {
        m_log << QStringLiteral("setAutomaticallyDownloads %1").arg(value);
    }
    std::optional<QString> start() override
    {
        m_log << QStringLiteral("start");
        const QString failure = startFailures.isEmpty() ? QString() : startFailures.takeFirst();
        return failure.isEmpty() ? std::nullopt : std::optional<QString>(failure);
    }
    void checkForUpdates() override { m_log << QStringLiteral("checkForUpdates"); }

    // The updater reports a new value, as after a setter or a check.
    void reportCanCheck(bool value) { canCheck = value, emit canCheckForUpdatesChanged(); }
    void reportChecks(bool value) { checks = value, emit automaticallyChecksForUpdatesChanged(); }
    void reportDownloads(bool value) { downloads = value, emit automaticallyDownloadsUpdatesChanged(); }
    void reportLastCheck(std::optional<ReferenceDate> value) { lastCheck = value, emit lastUpdateCheckDateChanged(); }

    bool canCheck = false;
    bool checks = false;
    bool downloads = false;
    std::optional<ReferenceDate> lastCheck;
    // What the next start() calls answer, in order; an empty text or none left is success.
    QStringList startFailures;

private:
    QStringList& m_log;
};

} // namespace korvel::test

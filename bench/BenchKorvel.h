#pragma once
// Korvel itself, started by a bench with a home of its own (HOME and the XDG folders) on the
// X server of the environment. The binary is KORVEL_BINARY from the environment, else the
// build's own (the bench's KORVEL_BINARY definition), so another build can be measured beside it.

#include "Updates/WhatsNew/KorvelWhatsNewVersionGate.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace korvel::bench {

struct KorvelProcess {
    struct Options {
        bool pastGuide = false;  // settings that say the welcome guide and the what's new were seen
        bool ownRuntime = false; // a runtime folder (XDG_RUNTIME_DIR) of its own
        int core = -1;           // pinned to this core with taskset when not negative
        QString cores = {};      // or to these, as taskset lists them ("2,3")
        QStringList arguments = {};
        // A home an earlier start used (its settings and caches kept); empty for a new one.
        QString home = {};
    };

    QTemporaryDir ownHome;
    QDir home{ownHome.path()};
    QProcess process;

    // False when Korvel did not start.
    bool start(const Options& options)
    {
        if (!options.home.isEmpty())
            home.setPath(options.home);
        for (const char* folder : {"config/korvel", "data", "cache"})
            home.mkpath(QString::fromLatin1(folder));
        if (options.pastGuide) {
            QFile defaults(home.filePath(QStringLiteral("config/korvel/defaults.json")));
            if (!defaults.open(QIODevice::WriteOnly))
                return false;
            defaults.write(QStringLiteral(R"({"korvel.onboarding.v1": "skipped", "korvel.updates.hasLaunchedBefore": true,
                               "korvel.loginItem.initialized": true, "%1": "%2"})")
                               .arg(QLatin1String(KorvelWhatsNewVersionGate::kSeenFeatureVersionKey),
                                    QLatin1String(KorvelWhatsNewVersionGate::kFeatureVersion))
                               .toUtf8());
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        if (options.ownRuntime) {
            home.mkpath(QStringLiteral("runtime"));
            QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
        }
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        process.setProcessEnvironment(environment);
        const QString binary = qEnvironmentVariable("KORVEL_BINARY", QStringLiteral(KORVEL_BINARY));
        const QString cores = options.core >= 0 ? QString::number(options.core) : options.cores;
        if (!cores.isEmpty())
            process.start(QStringLiteral("taskset"), QStringList{QStringLiteral("-c"), cores, binary} + options.arguments);
        else
            process.start(binary, options.arguments);
        return process.waitForStarted();
    }

    // A visible window of the process, as the window manager hints name it.
    bool hasVisibleWindow() const
    {
        QProcess search;
        search.start(QStringLiteral("xdotool"),
                     {"search", "--onlyvisible", "--pid", QString::number(process.processId())});
        search.waitForFinished(2000);
        return !search.readAllStandardOutput().trimmed().isEmpty();
    }

    // The visible window of any process titled exactly `title`; empty when there is none.
    static QString visibleWindowTitled(const QString& title)
    {
        QProcess search;
        search.start(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", "^" + title + "$"});
        search.waitForFinished(2000);
        return QString::fromLatin1(search.readAllStandardOutput().trimmed().split('\n').value(0));
    }

    ~KorvelProcess()
    {
        process.terminate();
        process.waitForFinished(15000);
    }
};

} // namespace korvel::bench

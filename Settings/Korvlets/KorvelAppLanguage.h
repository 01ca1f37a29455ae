#pragma once
// The application language as settings show it: the interface languages Korvel has, the one
// it runs in, the stored override (kept by LanguageOverride, the one reader and writer of
// "AppleLanguages"), language names, and the relaunch that makes a new choice take effect.
//
// The relaunch starts one watcher per run: a shell that waits for this process to end and
// then starts Korvel again. A quit that is refused leaves the watcher waiting for the next
// exit; pressing again only asks to quit again. Main thread only.

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace korvel {

class UserDefaults;

class KorvelAppLanguage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The settings window's host creates the application language")
    Q_PROPERTY(QStringList supported READ supported CONSTANT)
    // The translation loaded at start, "en" when none.
    Q_PROPERTY(QString active READ active CONSTANT)
    // The stored override as a supported code where it names one; empty when none is stored.
    Q_PROPERTY(QString override READ overrideCode NOTIFY overrideChanged)
    // The language Korvel would run in without an override.
    Q_PROPERTY(QString systemLanguage READ systemLanguage CONSTANT)
public:
    // What the relaunch waits for and then starts.
    struct Process {
        qint64 pid = 0;
        QString launchPath;
    };

    // `terminate` runs the application's normal quit path, which may refuse.
    KorvelAppLanguage(UserDefaults& defaults, QString active, QString systemLanguage, Process process,
                      std::function<void()> terminate, QObject* parent = nullptr);

    static QStringList supported();
    QString active() const { return m_active; }
    QString overrideCode() const;
    QString systemLanguage() const { return m_systemLanguage; }

    // Stores `code` as the override; an empty code removes it. Takes effect at the next start.
    Q_INVOKABLE void set(const QString& code);
    // The language's name in itself, first letter upper-cased; the code when it has none.
    Q_INVOKABLE static QString name(const QString& code);
    // The menu's system entry: named after the system's language while `launched` is an
    // override, else after the active one.
    Q_INVOKABLE QString systemEntryTitle(const QString& launched) const;
    // Starts the watcher (once per run) and asks the application to quit.
    Q_INVOKABLE void relaunch();

    bool hasWatcher() const { return m_watcherStarted; }
    // The watcher's script for process `pid`; the launch path arrives as $0.
    static QString watcherScript(qint64 pid);
    // Starts a watcher that starts `process.launchPath` once `process.pid` has ended.
    static bool startWatcher(const Process& process);

signals:
    void overrideChanged();

private:
    UserDefaults& m_defaults;
    QString m_active;
    QString m_systemLanguage;
    Process m_process;
    std::function<void()> m_terminate;
    bool m_watcherStarted = false;
};

} // namespace korvel

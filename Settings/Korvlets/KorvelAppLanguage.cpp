/*
 * Keeps the stored language override and restarts the application so that a new choice is loaded.
 * The active and system languages are fixed at construction; only the override changes, through
 * LanguageOverride. A relaunch starts a detached shell that polls this process before it asks for
 * the quit, so the shell is already waiting when the process ends.
 */
#include "Settings/Korvlets/KorvelAppLanguage.h"

#include "Core/Locale/LanguageDisplayName.h"
#include "Core/Log.h"
#include "Shared/Preferences/LanguageOverride.h"

#include <QLocale>
#include <QProcess>

namespace korvel {

KorvelAppLanguage::KorvelAppLanguage(UserDefaults& defaults, QString active, QString systemLanguage,
                                     Process process, std::function<void()> terminate, QObject* parent)
    : QObject(parent), m_defaults(defaults), m_active(std::move(active)),
      m_systemLanguage(std::move(systemLanguage)), m_process(std::move(process)), m_terminate(std::move(terminate))
{
}

QStringList KorvelAppLanguage::supported() { return LanguageOverride::supported(); }

QString KorvelAppLanguage::overrideCode() const
{
    return LanguageOverride::storedOverride(m_defaults).value_or(QString());
}

void KorvelAppLanguage::set(const QString& code)
{
    LanguageOverride::store(m_defaults, code);
    emit overrideChanged();
}

QString KorvelAppLanguage::name(const QString& code)
{
    if (const auto name = nativeLanguageDisplayName(code))
        return *name;
    // Without a display name the code itself is shown, so "xy" gives "Xy".
    return code.isEmpty() ? code : QLocale(code).toUpper(code.left(1)) + code.mid(1);
}

QString KorvelAppLanguage::systemEntryTitle(const QString& launched) const
{
    //: The language menu's entry that follows the desktop's language; %1 is a language name
    return tr("Same as this computer (%1)").arg(name(launched.isEmpty() ? m_active : m_systemLanguage));
}

QString KorvelAppLanguage::watcherScript(qint64 pid)
{
    // Signal 0 only tests that the process exists. The quoted $0 keeps a path with spaces in one
    // piece.
    return QStringLiteral("while /bin/kill -0 %1 2>/dev/null; do /bin/sleep 0.2; done; exec \"$0\"").arg(pid);
}

bool KorvelAppLanguage::startWatcher(const Process& process)
{
    // With -c, the argument after the script becomes its $0.
    const bool started = QProcess::startDetached(
        QStringLiteral("/bin/sh"), {QStringLiteral("-c"), watcherScript(process.pid), process.launchPath});
    if (!started)
        qCWarning(lcApp, "Could not start the shell that starts Korvel again.");
    return started;
}

void KorvelAppLanguage::relaunch()
{
    // A failed start leaves this false, so the next press tries again.
    if (!m_watcherStarted)
        m_watcherStarted = startWatcher(m_process);
    if (m_terminate)
        m_terminate();
}

} // namespace korvel

#include "moc_KorvelAppLanguage.cpp"

/*
 * Works out which application a process belongs to and what to call it. The executable link and
 * the Flatpak information under the process's /proc folder give an identifier, which is then
 * looked up among the desktop entries for a localised name. Helper processes are traced to the
 * application that started them by climbing through their parents. Process data is read afresh at
 * each call, while the desktop names are read once and kept behind a mutex.
 */
#include "Platform/ProcRunningApplications.h"

#include "Core/RegularFile.h"
#include "Platform/KeyFile.h"
#include "Platform/StandardLocations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <climits>

#include <unistd.h>

namespace korvel {

namespace {

// Enough to step over the deepest helper chain a browser builds.
constexpr int kMaximumAncestors = 64;

// Tries the most exact name first: for de_DE, Name[de_DE], then Name[de], then plain Name. Empty
// when the entry has none of them.
QString localisedName(const QHash<QString, QString>& entry)
{
    const QString locale = QLocale().name(); // de_DE
    for (const QString& key : {QStringLiteral("Name[%1]").arg(locale),
                               QStringLiteral("Name[%1]").arg(locale.section(QLatin1Char('_'), 0, 0))})
        if (const QString name = entry.value(key); !name.isEmpty())
            return name;
    return entry.value(QStringLiteral("Name"));
}

// The file name of the program an Exec line starts, past an "env VAR=value" prefix.
QString execBinary(const QString& exec)
{
    const QStringList words = exec.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // For example, env LANG=C "/opt/a/run" %U skips the first two words, loses the quotes and
    // gives run.
    for (QString word : words) {
        word.remove(QLatin1Char('"'));
        if (word == QLatin1String("env") || word.contains(QLatin1Char('=')))
            continue;
        return QFileInfo(word).fileName();
    }
    return {};
}

} // namespace

ProcRunningApplications::ProcRunningApplications(QString procRoot, QStringList applicationFolders)
    : m_procRoot(std::move(procRoot)),
      m_applicationFolders(applicationFolders.isEmpty() ? standardApplicationFolders() : std::move(applicationFolders))
{
}

QStringList ProcRunningApplications::standardApplicationFolders()
{
    // The user's own folder comes first, so its entries win over the system's in desktopName().
    QStringList folders{dataHomeDirectory() + QStringLiteral("/applications")};
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/usr/local/share:/usr/share");
    // Relative folders are skipped, as they would depend on the working directory.
    for (const QString& dir : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(dir))
            folders << dir + QStringLiteral("/applications");
    return folders;
}

QString ProcRunningApplications::processPath(std::int32_t pid, const char* entry) const
{
    return QStringLiteral("%1/%2/%3").arg(m_procRoot).arg(pid).arg(QLatin1String(entry));
}

// Empty when the link cannot be read, for instance because the process has ended or belongs to
// another user.
QString ProcRunningApplications::executable(std::int32_t pid) const
{
    char target[PATH_MAX];
    const QByteArray path = QFile::encodeName(processPath(pid, "exe"));
    const ssize_t length = ::readlink(path.constData(), target, sizeof target);
    // readlink does not terminate the text, so the length it returns marks the end.
    return length > 0 ? QFile::decodeName(QByteArray(target, length)) : QString();
}

// Answers 0 for every failure, which responsibleProcess() treats as the end of the chain.
std::int32_t ProcRunningApplications::parent(std::int32_t pid) const
{
    QString reason;
    const std::optional<QByteArray> read = readRegularFile(processPath(pid, "stat"), reason);
    if (!read)
        return 0;
    // "pid (command) state ppid ...": the command may hold spaces and parentheses.
    const QByteArray& stat = *read;
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return 0;
    // For "42 (a) b) S 7 1" the text after the last parenthesis is " S 7 1". Simplifying drops the
    // leading space, which would otherwise make an empty first field, so field 1 is the parent, 7.
    const QList<QByteArray> fields = stat.mid(close + 1).simplified().split(' ');
    return fields.size() >= 2 ? fields.at(1).toInt() : 0;
}

ProcRunningApplications::Sandbox ProcRunningApplications::sandbox(std::int32_t pid) const
{
    // Going through the process's root link finds the file as the process itself sees it, inside
    // its sandbox. An absent key leaves its field empty, which callers take as no sandbox.
    const auto keys = readKeyFile(processPath(pid, "root") + QStringLiteral("/.flatpak-info"));
    return {keys.value(QStringLiteral("Application/name")), keys.value(QStringLiteral("Instance/instance-id"))};
}

QString ProcRunningApplications::sandboxAppId(std::int32_t pid)
{
    return pid > 0 ? sandbox(pid).appId : QString();
}

// Climbs while the parent runs the same executable or sits in the same sandbox instance as the
// starting process. If 30, 20 and 10 run one browser binary and 10 was started by a shell, 30
// gives 10. A process without such a parent is its own answer, and a pid of 0 or less comes back
// unchanged.
std::int32_t ProcRunningApplications::responsibleProcess(std::int32_t pid)
{
    if (pid <= 0)
        return pid;
    const QString program = executable(pid);
    const QString instance = sandbox(pid).instance;
    std::int32_t current = pid;
    // The limit ends the climb even if processes come and go while it reads them.
    for (int step = 0; step < kMaximumAncestors; ++step) {
        const std::int32_t up = parent(current);
        // Stops at an unknown parent (0), at the init process (1), and at a process named as its
        // own parent.
        if (up <= 1 || up == current)
            break;
        // An empty value means unknown and must not match: two unreadable executables would
        // otherwise look like the same program.
        const bool sameProgram = !program.isEmpty() && executable(up) == program;
        const bool sameInstance = !instance.isEmpty() && sandbox(up).instance == instance;
        if (!sameProgram && !sameInstance)
            break;
        current = up;
    }
    return current;
}

std::optional<RunningApplication> ProcRunningApplications::application(std::int32_t pid)
{
    if (pid <= 0)
        return std::nullopt;
    const QString program = executable(pid);
    const QString appId = sandbox(pid).appId;
    // Either one is enough to identify the application; with neither there is nothing to look up.
    if (program.isEmpty() && appId.isEmpty())
        return std::nullopt;
    const QString binary = QFileInfo(program).fileName();
    // A sandboxed application goes by its sandbox id, any other by its executable's file name. The
    // name stays empty when no desktop entry fits.
    RunningApplication found{appId.isEmpty() ? binary : appId, {}};
    found.name = desktopName(found.identifier, binary);
    return found;
}

QString ProcRunningApplications::desktopName(const QString& id, const QString& binary)
{
    std::lock_guard guard(m_mutex);
    // The first call reads all the folders with the lock held, so other callers wait for complete
    // tables. Entries installed later are not seen by this object.
    if (!m_entriesRead) {
        m_entriesRead = true;
        // Earlier folders win, as they do for the desktop.
        for (const QString& folder : m_applicationFolders) {
            const QDir dir(folder);
            for (const QString& fileName : dir.entryList({QStringLiteral("*.desktop")}, QDir::Files)) {
                const auto entry = keyFileGroup(readKeyFile(dir.filePath(fileName)), QStringLiteral("Desktop Entry"));
                const QString name = localisedName(entry);
                // A nameless entry is left out altogether, so one with the same id in a later
                // folder can still supply the name.
                if (name.isEmpty())
                    continue;
                // sizeof counts the terminating zero, so 9 - 1 = 8 characters go:
                // org.example.App.desktop becomes org.example.App.
                const QString desktopId = fileName.chopped(int(sizeof(".desktop") - 1));
                if (!m_namesById.contains(desktopId))
                    m_namesById.insert(desktopId, name);
                const QString launched = execBinary(entry.value(QStringLiteral("Exec")));
                if (!launched.isEmpty() && !m_namesByBinary.contains(launched))
                    m_namesByBinary.insert(launched, name);
            }
        }
    }
    // The identifier is the surest match, then an entry named after the executable, and last an
    // entry whose Exec line starts it.
    if (const auto it = m_namesById.constFind(id); it != m_namesById.cend())
        return *it;
    if (const auto it = m_namesById.constFind(binary); it != m_namesById.cend())
        return *it;
    return m_namesByBinary.value(binary);
}

} // namespace korvel

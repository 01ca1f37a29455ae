/*
 * Maps builds to folders under one root and moves a release through its life there. An archive is
 * unpacked beside its final place, checked for a runnable program, flushed and renamed; a separate
 * call then points the "current" link at it. unpack has to succeed before activate, which refuses
 * a build that has no release folder. No state is held beyond the root path: the running and
 * current builds are read from the disk at each call.
 */
#include "Platform/Updater/ReleaseLayout.h"

#include "Core/DurableRename.h"
#include "Platform/Updater/ReleaseArchive.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace korvel {

namespace {

// Marks a folder whose unpacking has not finished. isBuildName refuses names with this ending, so
// cleanUp can delete every such folder without taking a release for a leftover.
constexpr char kPartialSuffix[] = ".partial";

// A build is one plain folder name.
bool isBuildName(const QString& build)
{
    // The name becomes part of paths that are removed recursively, so "..", or "../x" with its
    // slash, must not get through.
    return !build.isEmpty() && build != QLatin1String(".") && build != QLatin1String("..") && !build.contains(u'/')
           && !build.endsWith(QLatin1String(kPartialSuffix));
}

} // namespace

ReleaseLayout::ReleaseLayout(QString rootPath) : m_rootPath(std::move(rootPath)) {}

ReleaseLayout ReleaseLayout::forThisAccount()
{
    return ReleaseLayout(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                         + QStringLiteral("/korvel-app"));
}

QString ReleaseLayout::releasesPath() const
{
    return m_rootPath + QStringLiteral("/releases");
}

QString ReleaseLayout::releasePath(const QString& build) const
{
    return releasesPath() + u'/' + build;
}

QString ReleaseLayout::currentPath() const
{
    return m_rootPath + QStringLiteral("/current");
}

QString ReleaseLayout::stableLauncherPath() const
{
    return currentPath() + QStringLiteral("/bin/korvel");
}

std::optional<QString> ReleaseLayout::runningBuild(const QString& executablePath) const
{
    // Both sides are canonical, so a start through "current/bin/korvel" is traced to the real
    // release. With releases at "/r/releases", the program "/r/releases/42/bin/korvel" gives "42".
    // A missing folder or program resolves to an empty path and gives none.
    const QString releases = QFileInfo(releasesPath()).canonicalFilePath();
    const QFileInfo executable(QFileInfo(executablePath).canonicalFilePath());
    if (releases.isEmpty() || executable.fileName() != QLatin1String("korvel"))
        return std::nullopt;
    const QDir bin = executable.absoluteDir();
    QDir release = bin;
    if (bin.dirName() != QLatin1String("bin") || !release.cdUp())
        return std::nullopt;
    QDir parent = release;
    if (!parent.cdUp() || parent.absolutePath() != releases || !isBuildName(release.dirName()))
        return std::nullopt;
    return release.dirName();
}

std::optional<QString> ReleaseLayout::currentBuild() const
{
    const QFileInfo current(currentPath());
    if (!current.isSymLink())
        return std::nullopt;
    // A link whose target is gone resolves to an empty path and counts as no current build. So
    // does one that leads anywhere but directly into the releases folder.
    const QString target = QFileInfo(current.symLinkTarget()).canonicalFilePath();
    const QFileInfo release(target);
    if (target.isEmpty() || release.absolutePath() != QFileInfo(releasesPath()).canonicalFilePath())
        return std::nullopt;
    return release.fileName();
}

QString ReleaseLayout::launchPath(const QString& executablePath) const
{
    // The stable launcher goes through "current", so the returned path starts the new release once
    // activate has switched the link; the path of the running release would keep starting the old
    // one.
    return runningBuild(executablePath) ? stableLauncherPath() : executablePath;
}

void ReleaseLayout::cleanUp(const std::optional<QString>& runningBuild) const
{
    // An empty root would turn the paths below into "/releases" and "/current" at the top of the
    // file system.
    if (m_rootPath.isEmpty())
        return;
    QFile::remove(currentPath() + QStringLiteral(".new"));
    const std::optional<QString> current = currentBuild();
    QDir releases(releasesPath());
    const auto entries = releases.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        const bool partial = name.endsWith(QLatin1String(kPartialSuffix));
        // An empty optional equals no name, so a missing running or current build spares nothing.
        // A partial folder goes whatever the two builds are.
        if (!partial && (name == runningBuild || name == current))
            continue;
        // Only the link itself is removed; what it points to stays.
        if (entry.isSymLink())
            QFile::remove(entry.filePath());
        else
            QDir(entry.filePath()).removeRecursively();
    }
}

std::optional<QString> ReleaseLayout::unpack(const QString& archivePath, const QString& build) const
{
    if (!isBuildName(build))
        return QCoreApplication::translate("Updater", "The update names no valid build.");
    const QString partial = releasePath(build) + QLatin1String(kPartialSuffix);
    // unpackReleaseArchive refuses a folder that exists, so a leftover from an interrupted try
    // would block each later one.
    QDir(partial).removeRecursively();
    if (std::optional<QString> error = unpackReleaseArchive(archivePath, partial)) {
        QDir(partial).removeRecursively();
        return error;
    }
    const QString release = releasePath(build);
    // Checked before the older folder of the same build is removed, so an archive without the
    // program costs no existing release.
    if (!QFileInfo(partial + QStringLiteral("/bin/korvel")).isExecutable()) {
        QDir(partial).removeRecursively();
        return QCoreApplication::translate("Updater", "The update holds no Korvel program.");
    }
    // An older copy of this build has to make room for the rename. The release "current" names is
    // left alone, as removing it would leave the link pointing at nothing.
    if (build != currentBuild())
        QDir(release).removeRecursively();
    // Every unpacked byte is on disk before the release has its name, and the name before
    // "current" can name it.
    if (!flushToDisk(partial) || !renameDurably(partial, release)) {
        QDir(partial).removeRecursively();
        return QCoreApplication::translate("Updater", "The update could not be put in place.");
    }
    return std::nullopt;
}

bool ReleaseLayout::activate(const QString& build) const
{
    if (!isBuildName(build) || !QFileInfo(releasePath(build)).isDir())
        return false;
    const QString next = currentPath() + QStringLiteral(".new");
    // symlink fails when its path exists, so a link left by an earlier try has to go first.
    QFile::remove(next);
    // Relative, so the whole root can move.
    if (::symlink(QFile::encodeName(QStringLiteral("releases/") + build).constData(), QFile::encodeName(next).constData())
        != 0)
        return false;
    // rename(2) replaces "current" in one step: a crash leaves the old link or the new one,
    // and a power cut after the call the new one.
    if (!renameDurably(next, currentPath())) {
        QFile::remove(next);
        return false;
    }
    return true;
}

} // namespace korvel

#pragma once
// The per-user install that updates replace: under one root ($XDG_DATA_HOME/korvel-app),
// "releases/<build>/" holds one unpacked release each, "current" is a relative symbolic link
// to the active one, and the stable launcher "current/bin/korvel" survives every update.
// "current" only ever names a complete release: a release is unpacked into
// "releases/<build>.partial/", flushed to disk and renamed, and "current" is replaced by
// renaming a "current.new" link onto it; a power cut keeps what was done.

#include <QString>

#include <optional>

namespace korvel {

class ReleaseLayout {
public:
    explicit ReleaseLayout(QString rootPath);
    // $XDG_DATA_HOME/korvel-app.
    static ReleaseLayout forThisAccount();

    const QString& rootPath() const { return m_rootPath; }
    QString releasesPath() const;
    QString releasePath(const QString& build) const;
    QString currentPath() const;
    // The program that always starts the active release.
    QString stableLauncherPath() const;

    // The build of the release `executablePath` belongs to when it is a release's
    // "bin/korvel" in this layout (links resolved); none when it runs from anywhere else.
    std::optional<QString> runningBuild(const QString& executablePath) const;
    // The release "current" names; none without one.
    std::optional<QString> currentBuild() const;
    // What autostart and a relaunch should start: the stable launcher when `executablePath`
    // runs inside the layout, else `executablePath` itself.
    QString launchPath(const QString& executablePath) const;

    // Removes what a crash mid-install leaves ("*.partial" folders, "current.new"), then every
    // release other than `runningBuild` and the one "current" names.
    void cleanUp(const std::optional<QString>& runningBuild) const;
    // Unpacks `archivePath` as release `build`; the sentence that says why it failed, or none.
    // A failure leaves no trace of the release.
    std::optional<QString> unpack(const QString& archivePath, const QString& build) const;
    // Makes the unpacked release `build` current with one atomic rename; false when it failed,
    // leaving "current" as it was.
    bool activate(const QString& build) const;

private:
    QString m_rootPath;
};

} // namespace korvel

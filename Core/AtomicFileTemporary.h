#pragma once
// The temporary file writeFileAtomically writes beside its target: the target's name, a dot and
// six letters or digits. Its writer holds it (flock) from its creation until it has been renamed
// over the target or removed, so one that no one holds was left by a writer that was killed.

#include "Core/PrivateFolder.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

namespace korvel {

inline constexpr char kAtomicTemporaryLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
inline constexpr int kAtomicTemporarySuffixLength = 6;

// The name of the file that `name` is a temporary of; empty when `name` is no temporary's name.
QStringView atomicTemporaryTarget(QStringView name);

// The writer's hold on the temporary it has just created, kept until the hold goes (after the
// rename), even when the temporary's own descriptor is closed before.
class AtomicTemporaryHold {
public:
    AtomicTemporaryHold() = default;
    ~AtomicTemporaryHold();
    AtomicTemporaryHold(const AtomicTemporaryHold&) = delete;
    AtomicTemporaryHold& operator=(const AtomicTemporaryHold&) = delete;

    // Holds the temporary open at `descriptor`; false when a cleanup removed it before it was
    // held, and the writer makes another. Where the file system has no locks it holds nothing:
    // no cleanup removes a temporary there either.
    bool take(int descriptor);

private:
    int m_descriptor = -1;
};

// Removes from `folder` the temporaries no writer holds of the files `isOwnFile` names: regular
// files only, never through a link; every other entry stays. Returns the names removed; a
// failure is logged to `log`. Takes as long as listing the folder.
QStringList removeAtomicWriteLeftovers(const QString& folder, const std::function<bool(QStringView name)>& isOwnFile,
                                       LogCategory log);
// Those of the file at `path` alone, in its folder.
QStringList removeAtomicWriteLeftoversOf(const QString& path, LogCategory log);

} // namespace korvel

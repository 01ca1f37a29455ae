#pragma once
// What a piece of code flushes to disk and renames, as the kernel sees it: the running test is
// started again under strace, which records the fsync, fdatasync and rename calls of its main
// thread with the path behind each descriptor. The traced run finds its folder in
// tracedFolder(), does the work there and returns; the test that started it judges the calls.

#include <QString>
#include <QStringList>

#include <functional>
#include <ostream>

namespace korvel::test {

// The folder of this traced run; empty unless this process is the traced run of a test.
QString tracedFolder();

// Runs the current test again under strace in a fresh folder and checks that the renames onto
// paths in it were `renamed` (relative paths, in order) and that each survives a power cut:
// the renamed file, or every file and folder below a renamed folder as it stands after the
// run, was flushed before the rename, and the target's folder after it (a link has nothing of
// its own to flush). Skips without strace outside the test command.
void expectDurableRenames(const QStringList& renamed);

// A case of a parameterised test of what a piece of code saves: the work, done in the traced
// run's folder, and the renames it makes there (as expectDurableRenames takes them).
struct DurableSave {
    const char* name;
    std::function<void(const QString& folder)> save;
    QStringList renamed;
};
void PrintTo(const DurableSave& save, std::ostream* out);

// Does the case's work in the traced run; traces it and checks its renames otherwise.
void checkDurableSave(const DurableSave& save);

} // namespace korvel::test

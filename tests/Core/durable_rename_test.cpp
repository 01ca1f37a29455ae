#include "Core/AtomicFile.h"
#include "Core/DurableRename.h"
#include "tests/support/FlushTrace.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace korvel {
namespace {

using test::DurableSave;

class DurableWrites : public ::testing::TestWithParam<DurableSave> {};

// A power cut right after a save keeps the new content: the kernel sees the file flushed before
// its rename and the folder after it, for a folder the save makes, a file a link leads to, and
// a whole folder put in place.
TEST_P(DurableWrites, WhatARenamePutsInPlaceIsOnDiskBeforeItAndItsFolderAfter)
{
    test::checkDurableSave(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Saves, DurableWrites,
    ::testing::Values(
        DurableSave{"InAFolderItMakes",
                    [](const QString& folder) { writeFileAtomically(folder + QStringLiteral("/notes/notes.json"), "[]"); },
                    {QStringLiteral("notes/notes.json")}},
        DurableSave{"ThroughALink",
                    [](const QString& folder) {
                        test::writeFile(folder + QStringLiteral("/lists/todo.ics"), "old");
                        QFile::link(QStringLiteral("lists/todo.ics"), folder + QStringLiteral("/todo.ics"));
                        writeFileAtomically(folder + QStringLiteral("/todo.ics"), "new", FileAccess::usual,
                                            LinkAtPath::follow);
                    },
                    {QStringLiteral("lists/todo.ics")}},
        DurableSave{"AWholeFolder",
                    [](const QString& folder) {
                        const QString staged = folder + QStringLiteral("/staged");
                        test::writeFile(staged + QStringLiteral("/bin/program"), "program");
                        test::writeFile(staged + QStringLiteral("/lib/library.so"), "library");
                        QDir().mkpath(staged + QStringLiteral("/share/empty"));
                        QFile::link(QStringLiteral("../lib/library.so"), staged + QStringLiteral("/bin/library.so"));
                        ASSERT_TRUE(flushToDisk(staged));
                        ASSERT_TRUE(renameDurably(staged, folder + QStringLiteral("/placed")));
                    },
                    {QStringLiteral("placed")}}),
    [](const ::testing::TestParamInfo<DurableSave>& info) { return std::string(info.param.name); });

} // namespace
} // namespace korvel

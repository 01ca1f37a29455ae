/*
 * Scans source text for calls that open a file directly, and fails when one is found outside the
 * listed allowances. The first test runs findPlainOpens over the real tree with the real allowance
 * list, and also checks the list itself for entries that no longer match. The second runs the same
 * scanner over a small planted tree whose right answers are known. Together they show that an
 * empty result on the real tree comes from a scanner that does recognise these calls.
 */
#include "tests/Layering/FailureLines.h"
#include "tests/Layering/PlainOpens.h"
#include "tests/Layering/PlantedFiles.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>

using namespace korvel::layering;
namespace fs = std::filesystem;

TEST(PlainOpens, NothingOutsideTheRegularFileHelperOpensAFileThatCanWait)
{
    // Receives the allowances that matched an open during the scan; the loop below looks up each
    // listed allowance in it.
    std::vector<OpenAllowance> used;
    const auto violations = findPlainOpens(KORVEL_SOURCE_DIR, allowedPlainOpens(), &used);
    EXPECT_TRUE(violations.empty()) << describe(violations);
    // An allowance whose open is gone is struck from the list.
    for (const OpenAllowance& allowance : allowedPlainOpens())
        EXPECT_TRUE(std::any_of(used.begin(), used.end(),
                                [&](const OpenAllowance& u) {
                                    // All three fields must agree. Two allowances for the same
                                    // call in one file differ only by their line text, and
                                    // comparing less would let the one in use hide the one that is
                                    // gone.
                                    return u.file == allowance.file && u.call == allowance.call && u.line == allowance.line;
                                }))
            << allowance.file << " no longer makes " << allowance.call << " on a line with " << allowance.line;
}

// A small tree: each kind of plain open, the look-alikes that are none, an allowance that names
// one line of a file and neither another line nor another call, and the folders that are not
// the application's.
TEST(PlainOpens, FindsEachKindOfPlainOpenAndOnlyThose)
{
    QTemporaryDir folder;
    // Without a valid folder, root would be no usable place to plant files, so the test stops here
    // instead of going on.
    ASSERT_TRUE(folder.isValid());
    const fs::path root = folder.path().toStdString();
    // Only this header says that m_file is a QFile. TrayReader.cpp below opens the member without
    // naming its type, so that case passes only if the scanner looks the type up here.
    plant(root, "Modules/Tray/TrayReader.h", "class TrayReader {\n    QFile m_file;\n};\n");

    struct Case {
        std::string file;
        std::string text;
        // An empty list means the file must not be reported at all. Repeats count: PosixOpenAt.cpp
        // makes two calls and expects "::openat" twice, although the first is written without the
        // colons.
        std::vector<std::string> calls; // what is reported, in order
    };
    // The files under Good hold look-alikes: a buffer's open, methods named open, a descriptor
    // handed over, and names inside comments or strings. Those under tests/ and TestDoubles/ hold
    // real plain opens, and there it is the folder that keeps them out of the report.
    const Case cases[] = {
        {"Modules/Bad/QFileRead.cpp", "QFile file(path);\nif (!file.open(QIODevice::ReadOnly))\n    return;\n",
         {"QFile::open"}},
        {"Modules/Tray/TrayReader.cpp", "void TrayReader::read() { m_file.open(QIODevice::ReadOnly); }\n", {"QFile::open"}},
        {"Modules/Bad/QFilePointer.cpp", "const std::unique_ptr<QFile> reader(new QFile(path));\nreader->open(QIODevice::ReadOnly);\n",
         {"QFile::open"}},
        {"Modules/Bad/QFileReference.cpp", "bool read(QFile& in) { return in.open(QIODevice::ReadOnly); }\n", {"QFile::open"}},
        {"Modules/Bad/QFileTemporary.cpp", "const bool opened = QFile(path).open(QIODevice::ReadOnly);\n", {"QFile::open"}},
        {"Platform/Bad/PosixOpen.cpp", "const int fd = ::open(name.constData(), O_RDONLY);\n", {"::open"}},
        {"Platform/Bad/PosixOpenAt.cpp", "const int a = openat(folder, \"x\", O_RDONLY);\nconst int b = ::openat(folder, name, 0);\n",
         {"::openat", "::openat"}},
        {"Meetings/Bad/Fopen.cpp", "FILE* file = fopen(path, \"r\");\n", {"fopen"}},
        {"Shared/Bad/Stream.cpp", "std::ifstream in(path);\n", {"std::ifstream"}},
        {"Platform/Bad/Demuxer.cpp", "avformat_open_input(&format, path, nullptr, nullptr);\n", {"avformat_open_input"}},
        {"Platform/Bad/Archive.cpp", "archive_read_open_filename(reader, path, 1 << 16);\n", {"archive_read_open_filename"}},
        {"Platform/Bad/Track.cpp", "SNDFILE* track = sf_open(path, SFM_READ, &info);\n", {"sf_open"}},
        {"Updates/Bad/Image.cpp", "QImageReader reader(folder + name);\n", {"QImageReader"}},
        {"Permissions/Bad/Entry.cpp", "QSettings entry(entryPath, QSettings::IniFormat);\n", {"QSettings"}},
        {"Core/AtomicFile.cpp",
         "int made = ::open(temporary, O_CREAT | O_EXCL);\nint read = ::open(path, O_RDONLY);\n"
         "FILE* f = fopen(temporary, \"O_CREAT | O_EXCL\");\n",
         {"::open", "fopen"}},
        {"Modules/Good/Buffer.cpp",
         "QBuffer buffer(&bytes);\nbuffer.open(QIODevice::ReadOnly);\nQImageReader reader(&buffer);\n"
         "QImageReader fromFile(&file, \"png\");\n",
         {}},
        {"Modules/Good/Helper.cpp",
         "RegularFileDescriptor opened(path);\nQFile file;\nif (!opened.handOverTo(file))\n    return;\n"
         "const auto bytes = readRegularFile(path, reason);\nSNDFILE* track = sf_open_fd(fd, SFM_READ, &info, 1);\n",
         {}},
        {"Modules/Good/Methods.cpp",
         "bool Panel::open(const QString& path) { return m_links.open(url, origin); }\n"
         "m_connection = Connection::open();\ndialog->open();\nstore.open(path);\nvoid open(const QString& path);\n"
         "const QFileInfo info(path);\ninfo.open();\n",
         {}},
        {"Modules/Good/Words.cpp",
         "// ::open(path) would wait on a FIFO\nqCInfo(lc, \"fopen( and std::ifstream are not used\");\n"
         "const QByteArray name = QFile::encodeName(path);\n",
         {}},
        {"tests/Modules/GoodTest.cpp", "QFile file(path);\nfile.open(QIODevice::ReadOnly);\n::open(path, 0);\n", {}},
        {"TestDoubles/GoodDouble.cpp", "std::ifstream in(path);\n", {}},
    };
    for (const Case& c : cases)
        plant(root, c.file, c.text);
    // Of the three lines in Core/AtomicFile.cpp this excuses the first alone. The second calls
    // ::open without the flags text, and the third has the text but calls fopen, so "::open" and
    // "fopen" are still reported.
    const std::vector<OpenAllowance> allowed{{"Core/AtomicFile.cpp", "::open", "O_CREAT | O_EXCL", "creates its temporary file"}};
    const auto violations = findPlainOpens(root.string(), allowed);
    for (const Case& c : cases) {
        std::vector<std::string> reported;
        // One scan covers every case, so the findings are sorted back to their file here. The
        // include field carries the name of the call, and the vectors are compared in order, so a
        // file's findings must come in source order.
        for (const Violation& violation : violations)
            if (violation.file == c.file)
                reported.push_back(violation.include);
        EXPECT_EQ(reported, c.calls) << c.file << describe(violations);
    }
}

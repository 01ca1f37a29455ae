/*
 * Runs the current test a second time under strace and checks from the log that renames into a
 * temporary folder come after flushes of what they move and before a flush of the target's folder.
 * An environment variable carries the folder to the second run and tells the two apart:
 * checkDurableSave does the save when it is set and starts the traced run when it is not. The
 * first run then parses the log, compares the rename targets with the expected list and gathers
 * the faults.
 */
#include "tests/support/FlushTrace.h"

#include "tests/support/TestServices.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>
#include <vector>

namespace korvel::test {

namespace {

constexpr char kTracedFolderVariable[] = "KORVEL_TRACED_FOLDER";

struct TracedCall {
    enum class Kind { flush, rename };
    Kind kind;
    QString path; // the flushed file or folder; a rename's source
    QString to;   // a rename's target
};

// The strings strace quotes in a call's arguments, unescaped.
QStringList quotedArguments(const QString& arguments)
{
    // A backslash is taken together with the character after it, so an escaped quote does not end
    // the string: "a\"b" gives a"b.
    static const QRegularExpression quoted(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
    QStringList strings;
    for (auto match = quoted.globalMatch(arguments); match.hasNext();) {
        QString text = match.next().captured(1);
        text.replace(QStringLiteral("\\\""), QStringLiteral("\"")).replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        strings.append(text);
    }
    return strings;
}

std::vector<TracedCall> parseTrace(const QByteArray& log)
{
    // "fsync(3</path>) = 0", "rename("/a", "/b") = 0", "renameat2(AT_FDCWD, "/a", AT_FDCWD, "/b", 0) = 0"
    static const QRegularExpression call(QStringLiteral(R"re(^(\w+)\((.*)\)\s+=\s+0$)re"));
    // With -y strace prints a descriptor with its path, so 3</t/a.new> gives /t/a.new.
    static const QRegularExpression descriptor(QStringLiteral(R"re(^\d+<(.*)>$)re"));
    std::vector<TracedCall> calls;
    for (const QByteArray& line : log.split('\n')) {
        const QRegularExpressionMatch match = call.match(QString::fromUtf8(line.trimmed()));
        if (!match.hasMatch())
            continue;
        const QString name = match.captured(1);
        if (name == QLatin1String("fsync") || name == QLatin1String("fdatasync")) {
            const QRegularExpressionMatch path = descriptor.match(match.captured(2));
            if (path.hasMatch())
                calls.push_back({TracedCall::Kind::flush, path.captured(1), {}});
        } else if (name.startsWith(QLatin1String("rename"))) {
            const QStringList paths = quotedArguments(match.captured(2));
            // Folder descriptors such as AT_FDCWD are not quoted, so rename, renameat and
            // renameat2 alike leave just source and target.
            if (paths.size() == 2)
                calls.push_back({TracedCall::Kind::rename, paths[0], paths[1]});
        }
    }
    return calls;
}

bool isBelow(const QString& path, const QString& folder)
{
    // The slash keeps /t/ab from counting as below /t/a; the folder is not below itself.
    return path.startsWith(folder + u'/');
}

// What must be on disk before a rename onto `to` from `from`, judged by what is at `to` now.
QStringList contentOf(const QString& from, const QString& to)
{
    const QFileInfo now(to);
    // Tested first because isDir follows links; a moved link has no file content of its own to
    // flush.
    if (now.isSymLink())
        return {};
    QStringList paths{from};
    if (!now.isDir())
        return paths;
    QDirIterator below(to, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (below.hasNext()) {
        const QFileInfo entry = below.nextFileInfo();
        // Flushes before the rename carry the old name, so entries are mapped back to it: with
        // from /t/new and to /t/data, /t/data/a/b becomes /t/new/a/b.
        if (!entry.isSymLink())
            paths.append(from + entry.filePath().mid(to.size()));
    }
    return paths;
}

// The calls of the current test's traced run in `folder`, in order; none, with the reason in
// `failure`, when the run failed.
std::optional<std::vector<TracedCall>> traceCurrentTest(const QString& strace, const QString& folder, QString& failure)
{
    // Null outside a running test, so the call must come from within one.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name = QString::fromUtf8(test->test_suite_name()) + u'.' + QString::fromUtf8(test->name());
    QTemporaryDir logFolder;
    const QString log = logFolder.filePath(QStringLiteral("trace"));
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kTracedFolderVariable), folder);
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    // The main thread only, where the traced run does its work; successful calls only.
    run.start(strace, {QStringLiteral("-o"), log, QStringLiteral("-qq"), QStringLiteral("-z"), QStringLiteral("-y"),
                       QStringLiteral("-s"), QStringLiteral("4096"), QStringLiteral("-e"), QStringLiteral("signal=none"),
                       QStringLiteral("-e"), QStringLiteral("trace=fsync,fdatasync,rename,renameat,renameat2"),
                       QStringLiteral("--"), QCoreApplication::applicationFilePath(),
                       QStringLiteral("--gtest_filter=") + name});
    // After five minutes the run is killed, which ends it with CrashExit and so takes the failure
    // path below.
    if (!run.waitForFinished(300000)) {
        run.kill();
        run.waitForFinished();
    }
    const QByteArray said = run.readAll();
    // The exit code is also 0 when the test is skipped or the filter matches none, so the line
    // saying that one test passed is required too.
    if (run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0 || !said.contains("[  PASSED  ] 1 test.")) {
        failure = QStringLiteral("the traced run failed:\n") + QString::fromUtf8(said);
        return std::nullopt;
    }
    QFile trace(log);
    if (!trace.open(QIODevice::ReadOnly)) {
        failure = QStringLiteral("strace wrote no log");
        return std::nullopt;
    }
    return parseTrace(trace.readAll());
}

// Walks the calls once, in order, so `flushed` holds just what was flushed before the rename at
// hand. Flush /t/a.new, rename it onto /t/a, flush /t: no fault. Without the last flush, /t is
// reported; without the first, /t/a.new is.
QStringList undurableRenames(const std::vector<TracedCall>& calls, const QString& folder)
{
    QStringList faults;
    QSet<QString> flushed;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const TracedCall& call = calls[i];
        if (call.kind == TracedCall::Kind::flush) {
            flushed.insert(call.path);
            continue;
        }
        if (!isBelow(call.to, folder))
            continue;
        for (const QString& path : contentOf(call.path, call.to)) {
            if (!flushed.contains(path))
                faults.append(path + QStringLiteral(" was not flushed before its rename onto ") + call.to);
        }
        const QString target = QFileInfo(call.to).absolutePath();
        // Searches from the call after the rename, as an earlier folder flush does not cover the
        // new name; one later flush can serve several renames.
        const bool folderFlushed = std::any_of(calls.begin() + std::ptrdiff_t(i) + 1, calls.end(), [&](const TracedCall& later) {
            return later.kind == TracedCall::Kind::flush && later.path == target;
        });
        if (!folderFlushed)
            faults.append(target + QStringLiteral(" was not flushed after the rename onto ") + call.to);
    }
    return faults;
}

QStringList renamedTargets(const std::vector<TracedCall>& calls, const QString& folder)
{
    QStringList targets;
    for (const TracedCall& call : calls) {
        // Dropping the folder and its slash turns /t/sub/a into sub/a; order and repeats are kept,
        // so the expected list must match both.
        if (call.kind == TracedCall::Kind::rename && isBelow(call.to, folder))
            targets.append(call.to.mid(folder.size() + 1));
    }
    return targets;
}

} // namespace

QString tracedFolder()
{
    return qEnvironmentVariable(kTracedFolderVariable);
}

void expectDurableRenames(const QStringList& renamed)
{
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        KORVEL_SKIP_WITHOUT_SERVICE("needs strace (scripts/packages-test.txt)");
    // Lives until the checks below are done, as contentOf reads the files the traced run left in
    // it.
    QTemporaryDir temporary;
    // As the kernel names it.
    const QString folder = QDir(temporary.path()).canonicalPath();
    QString failure;
    const std::optional<std::vector<TracedCall>> calls = traceCurrentTest(strace, folder, failure);
    ASSERT_TRUE(calls) << failure.toStdString();
    // As lines of text, which a failure prints readably.
    EXPECT_EQ(renamedTargets(*calls, folder).join(u'\n').toStdString(), renamed.join(u'\n').toStdString());
    EXPECT_EQ(undurableRenames(*calls, folder).join(u'\n').toStdString(), "");
}

void PrintTo(const DurableSave& save, std::ostream* out) { *out << save.name; }

void checkDurableSave(const DurableSave& save)
{
    // In the traced run the save is done here and no further run starts; without this branch each
    // run would start another.
    if (const QString folder = tracedFolder(); !folder.isEmpty())
        return save.save(folder);
    expectDurableRenames(save.renamed);
}

} // namespace korvel::test

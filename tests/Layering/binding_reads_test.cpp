#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

namespace {

// The application compiles the views' bindings to C++ (the tests run them interpreted), and
// the compiler drops a property read that stands alone as a statement, since its value goes
// unused; the binding then no longer follows that property. The settings pages went stale so:
// their groups kept the offsets and masks of the frames known when they were built.
TEST(ViewBindings, NoPropertyIsReadOnlyForItsDependency)
{
    // A read on a line of its own, or one ended by a semicolon inside a binding's block.
    const QRegularExpression bareRead(
        QStringLiteral("^\\s*[A-Za-z_]\\w*(\\.[A-Za-z_]\\w*)+\\s*$|[{;]\\s*[A-Za-z_]\\w*(\\.[A-Za-z_]\\w*)+\\s*;"));
    QStringList found;
    int fileCount = 0;
    for (const char* folder : {"App", "Meetings", "Modules", "Onboarding", "Permissions", "Reminders", "Rendering",
                               "Settings", "Updates"}) {
        QDirIterator files(QStringLiteral(KORVEL_SOURCE_DIR "/") + QLatin1String(folder), {QStringLiteral("*.qml")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << file.fileName().toStdString();
            ++fileCount;
            QTextStream lines(&file);
            for (int number = 1; !lines.atEnd(); ++number)
                if (const QString line = lines.readLine(); bareRead.match(line).hasMatch())
                    found << QStringLiteral("%1:%2: %3").arg(file.fileName()).arg(number).arg(line.trimmed());
        }
    }
    EXPECT_GT(fileCount, 0);
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

} // namespace

#include "tests/Layering/LayeringRules.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

namespace {

// A read on a line of its own, or one ended by a semicolon inside a binding's block.
const QRegularExpression kBareRead(
    QStringLiteral("^\\s*[A-Za-z_]\\w*(\\.[A-Za-z_]\\w*)+\\s*$|[{;]\\s*[A-Za-z_]\\w*(\\.[A-Za-z_]\\w*)+\\s*;"));

// The lines of `text` that read a property only for its dependency, as "name:line: text".
QStringList bareReads(const QString& name, QTextStream& text)
{
    QStringList found;
    for (int number = 1; !text.atEnd(); ++number)
        if (const QString line = text.readLine(); kBareRead.match(line).hasMatch())
            found << QStringLiteral("%1:%2: %3").arg(name).arg(number).arg(line.trimmed());
    return found;
}

// The application compiles the views' bindings to C++ (the tests run them interpreted), and
// the compiler drops a property read that stands alone as a statement, since its value goes
// unused; the binding then no longer follows that property. The settings pages went stale so:
// their groups kept the offsets and masks of the frames known when they were built.
TEST(ViewBindings, NoPropertyIsReadOnlyForItsDependency)
{
    QStringList found;
    int fileCount = 0;
    using namespace korvel::layering;
    for (const std::string& path : qmlFilesIn(KORVEL_SOURCE_DIR, projectFolders())) {
        QFile file(QStringLiteral(KORVEL_SOURCE_DIR "/") + QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << path;
        ++fileCount;
        QTextStream lines(&file);
        found << bareReads(QString::fromStdString(path), lines);
    }
    EXPECT_GT(fileCount, 0);
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

// A view with the two forms of a bare read among bindings that use what they read.
TEST(ViewBindings, BareReadsAreFoundInAPlantedView)
{
    QString view = QStringLiteral(R"(import QtQuick.Controls
Item {
    width: parent.width
    property real offset: {
        frame.y
        return header.height + 4;
    }
    property real mask: { root.contentItem.width; return 2; }
    onWidthChanged: console.log(width)
    Component.onCompleted: { layout.forceLayout(); }
}
)");
    QTextStream text(&view);
    EXPECT_EQ(bareReads(QStringLiteral("Planted.qml"), text).join(QLatin1Char('\n')).toStdString(),
              "Planted.qml:5: frame.y\n"
              "Planted.qml:8: property real mask: { root.contentItem.width; return 2; }");
}

} // namespace

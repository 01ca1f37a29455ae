/*
 * Proposes a name and folder for exported notes, then writes the file the user settled on. The
 * title is cleaned and shortened before ".md" is added, and the result is joined to a folder that
 * exists. When writing, only the extension of the final path decides between plain text and
 * Markdown, whatever name was proposed.
 */
#include "Meetings/Export/MeetingNotesExportFile.h"

#include "Core/AtomicFile.h"
#include "Meetings/Export/MeetingNotesRendering.h"
#include "Meetings/Export/MeetingNotesTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace korvel {

namespace {

// File systems take 255 bytes per name; the rest is left for ".md" and a dialog's " 2".
constexpr qsizetype kMaximumStemBytes = 240;

// Counts UTF-8 bytes but cuts between whole characters, keeping surrogate pairs together. With a
// limit of 240, 81 characters of three bytes each are cut to 80.
QString truncatedToBytes(const QString& text, qsizetype maximumBytes)
{
    QString result;
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        bytes += character.toUtf8().size();
        if (bytes > maximumBytes)
            break;
        result += character;
        i += length;
    }
    return result;
}

} // namespace

QString proposedNotesExportFileName(const QString& title)
{
    QString stem;
    stem.reserve(title.size());
    for (const QChar c : title) {
        if (c == QLatin1Char('/'))
            stem += QLatin1Char('-');
        else if (c.category() == QChar::Other_Control)
            stem += QLatin1Char(' ');
        else
            stem += c;
    }
    // Leading dots would hide the file or, as "..", name the parent folder.
    qsizetype first = 0;
    // Runs after the replacements, so spaces made from control characters are skipped too.
    // "../plan" has become "..-plan" and ends as "-plan".
    while (first < stem.size() && (stem.at(first) == QLatin1Char('.') || stem.at(first).isSpace()))
        ++first;
    // Trims after the cut, since the cut can leave a space at the end. A title of dots and spaces
    // alone ends up empty and takes the untitled name.
    stem = truncatedToBytes(stem.mid(first), kMaximumStemBytes).trimmed();
    if (stem.isEmpty())
        stem = untitledMeetingTitle();
    return stem + QStringLiteral(".md");
}

QString proposedNotesExportPath(const QString& title)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return folder + QLatin1Char('/') + proposedNotesExportFileName(title);
}

bool exportsNotesAsPlainText(const QString& path)
{
    // Only the part after the last dot counts: "notes.TXT" is plain text, "notes.txt.md" is
    // Markdown.
    return QFileInfo(path).suffix().compare(QStringLiteral("txt"), Qt::CaseInsensitive) == 0;
}

void writeMeetingNotesExport(const MeetingRecord& record, const QString& path, bool attribution)
{
    const QString text = exportsNotesAsPlainText(path) ? meetingNotesPlainText(record, true, attribution)
                                                       : meetingNotesMarkdown(record, true, attribution);
    // A file the user chose: a link there is followed, as an editor would.
    writeFileAtomically(path, text.toUtf8(), FileAccess::usual, LinkAtPath::follow);
}

} // namespace korvel

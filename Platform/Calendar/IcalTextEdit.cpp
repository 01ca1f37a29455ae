/*
 * Edits properties of the first VTODO by working on byte ranges instead of a parsed tree.
 * contentLines splits the text into ranges that cover it without gaps, and unfolds a copy of each
 * to learn its name. editFirstTodo then marks the to-do's own lines that an edit names, and in a
 * second pass copies the other ranges unchanged while putting in the new lines. That pass starts
 * only once the to-do's matching END is found, so broken text gives none instead of a partial
 * result.
 */
#include "Platform/Calendar/IcalTextEdit.h"

namespace korvel::ical {

namespace {

// One content line: a physical line and the folded lines that continue it.
struct ContentLine {
    qsizetype begin = 0;
    qsizetype end = 0; // past its last line break
    QByteArray name;   // upper case
    QByteArray value;  // after the first colon, for BEGIN and END
};

// Joins physical lines without their breaks and fold characters: "SUM" followed by " MARY:Tea"
// gives "SUMMARY:Tea".
QByteArray unfolded(const QByteArray& raw)
{
    QByteArray content;
    qsizetype start = 0;
    while (start < raw.size()) {
        const qsizetype newline = raw.indexOf('\n', start);
        const qsizetype next = newline < 0 ? raw.size() : newline + 1;
        qsizetype stop = newline < 0 ? raw.size() : newline;
        if (stop > start && raw[stop - 1] == '\r')
            --stop;
        // A continuation's leading space or tab is part of the fold, not of the content.
        const qsizetype from = start == 0 ? start : start + 1;
        if (stop > from)
            content.append(raw.mid(from, stop - from));
        start = next;
    }
    return content;
}

std::vector<ContentLine> contentLines(const QByteArray& text)
{
    std::vector<ContentLine> lines;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype newline = text.indexOf('\n', start);
        const qsizetype next = newline < 0 ? text.size() : newline + 1;
        const char first = text.at(start);
        // Whitespace at the very start of the text has no line to continue, so it begins one of
        // its own.
        if ((first == ' ' || first == '\t') && !lines.empty())
            lines.back().end = next;
        else
            lines.push_back({start, next, {}, {}});
        start = next;
    }
    for (ContentLine& line : lines) {
        const QByteArray content = unfolded(text.mid(line.begin, line.end - line.begin));
        qsizetype nameEnd = 0;
        while (nameEnd < content.size() && content.at(nameEnd) != ';' && content.at(nameEnd) != ':')
            ++nameEnd;
        line.name = content.left(nameEnd).toUpper();
        const qsizetype colon = content.indexOf(':');
        if (colon >= 0 && (line.name == "BEGIN" || line.name == "END"))
            line.value = content.mid(colon + 1).trimmed().toUpper();
    }
    return lines;
}

QByteArray lineBreak(const QByteArray& text)
{
    // Only the first break is looked at; text without one gets CRLF, the break iCalendar
    // prescribes.
    const qsizetype newline = text.indexOf('\n');
    return newline > 0 && text.at(newline - 1) == '\r' ? QByteArray("\r\n")
           : newline >= 0                              ? QByteArray("\n")
                                                       : QByteArray("\r\n");
}

} // namespace

std::optional<QByteArray> editFirstTodo(const QByteArray& text, const std::vector<PropertyEdit>& edits)
{
    const std::vector<ContentLine> lines = contentLines(text);
    std::size_t begin = 0;
    while (begin < lines.size() && !(lines[begin].name == "BEGIN" && lines[begin].value == "VTODO"))
        ++begin;
    if (begin == lines.size())
        return std::nullopt;

    // The to-do's own lines of the edited properties, its first sub-component and its end.
    std::vector<std::optional<std::size_t>> editOfLine(lines.size());
    std::vector<std::optional<std::size_t>> firstLine(edits.size());
    std::optional<std::size_t> firstChild;
    std::optional<std::size_t> end;
    // Counts the sub-components open inside the to-do: BEGIN:VALARM raises it from 0 to 1 and its
    // END lowers it again. An END met at 0 must therefore be the to-do's own, and another name
    // there means broken nesting.
    int depth = 0;
    for (std::size_t index = begin + 1; index < lines.size() && !end; ++index) {
        const ContentLine& line = lines[index];
        if (line.name == "BEGIN") {
            if (depth++ == 0 && !firstChild)
                firstChild = index;
        } else if (line.name == "END") {
            if (depth-- == 0) {
                if (line.value != "VTODO")
                    return std::nullopt;
                end = index;
            }
        } else if (depth == 0) {
            for (std::size_t edit = 0; edit < edits.size(); ++edit) {
                if (edits[edit].name == line.name) {
                    editOfLine[index] = edit;
                    // Repeated lines of a property are marked but not recorded here, which is how
                    // the second pass knows to drop them.
                    if (!firstLine[edit])
                        firstLine[edit] = index;
                    break;
                }
            }
        }
    }
    if (!end)
        return std::nullopt;

    const QByteArray newline = lineBreak(text);
    QByteArray result;
    result.reserve(text.size() + 128);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        // Properties the to-do lacked go in here, since iCalendar puts a component's properties
        // ahead of its sub-components; with no sub-component, this is just before END:VTODO.
        if (index == firstChild.value_or(*end)) {
            for (std::size_t edit = 0; edit < edits.size(); ++edit) {
                if (!firstLine[edit] && !edits[edit].line.isEmpty())
                    result += edits[edit].line + newline;
            }
        }
        // A marked line is not copied: the first gives way to the edit's line, or to nothing when
        // that is empty.
        const std::optional<std::size_t> edit = editOfLine[index];
        if (!edit)
            result.append(text.mid(lines[index].begin, lines[index].end - lines[index].begin));
        else if (firstLine[*edit] == index && !edits[*edit].line.isEmpty())
            result += edits[*edit].line + newline;
    }
    return result;
}

} // namespace korvel::ical

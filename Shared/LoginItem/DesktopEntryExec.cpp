/*
 * Converts a program path to an Exec value and back through two layers, argument quoting and
 * string escaping. Writing quotes first and escapes second; reading undoes them in the opposite
 * order. The path /a$b is quoted as "/a\$b" and stands in the file as "/a\\$b".
 */
#include "Shared/LoginItem/DesktopEntryExec.h"

namespace korvel {

namespace {

// Inside a quoted Exec argument '"', '`', '$' and '\' take a backslash; '%' is doubled
// because it starts field codes.
QString quotedArgument(const QString& argument)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    return quoted + u'"';
}

// String values escape '\' and control characters.
QString escapedString(const QString& text)
{
    QString escaped;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': escaped += QStringLiteral("\\\\"); break;
        case '\n': escaped += QStringLiteral("\\n"); break;
        case '\t': escaped += QStringLiteral("\\t"); break;
        case '\r': escaped += QStringLiteral("\\r"); break;
        default: escaped += c;
        }
    }
    return escaped;
}

std::optional<QString> unescapedString(const QString& text)
{
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\') {
            plain += text[i];
            continue;
        }
        // A backslash at the very end has nothing to escape, so the whole value is rejected.
        if (++i == text.size())
            return std::nullopt;
        switch (text[i].unicode()) {
        case '\\': plain += u'\\'; break;
        case 'n': plain += u'\n'; break;
        case 't': plain += u'\t'; break;
        case 'r': plain += u'\r'; break;
        // Accepted on reading although escapedString() writes spaces as they are.
        case 's': plain += u' '; break;
        default: return std::nullopt;
        }
    }
    return plain;
}

} // namespace

QString execValueForProgram(const QString& path)
{
    return escapedString(quotedArgument(path));
}

std::optional<QString> programOfExecValue(const QString& value)
{
    const auto command = unescapedString(value.trimmed());
    if (!command || command->isEmpty())
        return std::nullopt;
    QString program;
    qsizetype i = 0;
    if (command->front() == u'"') {
        // Stops at the closing quote and ignores what follows, so arguments are dropped. Reaching
        // the end instead means the quote was never closed.
        for (i = 1; i < command->size() && (*command)[i] != u'"'; ++i) {
            // Steps over the backslash and takes the next character literally, so an escaped quote
            // does not end the argument.
            if ((*command)[i] == u'\\' && ++i == command->size())
                return std::nullopt;
            program += (*command)[i];
        }
        if (i == command->size())
            return std::nullopt; // no closing quote
    } else {
        for (; i < command->size() && !(*command)[i].isSpace(); ++i)
            program += (*command)[i];
    }
    // Undoes the doubling: /a%%b becomes /a%b. A single '%' is left as it is.
    return program.replace(QStringLiteral("%%"), QStringLiteral("%"));
}

} // namespace korvel

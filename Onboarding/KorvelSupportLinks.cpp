/*
 * Builds the support links from generated constants and from what the running system says about
 * itself. feedbackMail() without arguments passes the version, the build and the result of
 * currentSystemDescription() to the longer overload, which does the encoding and puts the mail
 * link together. currentSystemDescription() does the file reading, while systemDescription() works
 * on text alone and can be run with made-up input.
 */
#include "Onboarding/KorvelSupportLinks.h"

#include "Core/RegularFile.h"
#include "Generated/KorvelSupportAddresses.h"
#include "Generated/KorvelVersion.h"

#include <QSysInfo>
#include <QUrlQuery>

namespace korvel {

namespace {

QString orUnknown(const std::optional<QString>& value)
{
    return value && !value->isEmpty() ? *value : QStringLiteral("unknown");
}

// Every byte but the unreserved characters percent-encoded, so that no character of a
// version or system name can end a query item or be read as a space.
QString encoded(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// One value of an os-release assignment: shell-style quotes removed and the escapes
// \" \\ \$ \` undone.
QString osReleaseValue(QStringView raw)
{
    raw = raw.trimmed();
    // The length check keeps a lone quote from counting as both the opening and the closing one.
    if (raw.size() >= 2 && (raw.front() == u'"' || raw.front() == u'\'') && raw.back() == raw.front()) {
        const bool single = raw.front() == u'\'';
        raw = raw.mid(1, raw.size() - 2);
        if (single)
            return raw.toString();
    }
    QString value;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        // A backslash before another character, or at the very end, is kept: a\$b becomes a$b,
        // while a\nb stays as it is.
        if (raw[i] == u'\\' && i + 1 < raw.size() && QStringView(u"\"\\$`").contains(raw[i + 1]))
            ++i;
        value += raw[i];
    }
    return value;
}

} // namespace

QUrl KorvelSupportLinks::guides()
{
    static const QUrl url(QString::fromUtf8(kKorvelGuidesAddress));
    return url;
}

QString KorvelSupportLinks::supportAddress()
{
    return QString::fromUtf8(kKorvelSupportMailAddress);
}

QUrl KorvelSupportLinks::feedbackMail(const std::optional<QString>& version, const std::optional<QString>& build,
                                      const QString& system, const QString& address)
{
    // The three values are filled in by one arg() call, so a %1 inside the system name is not
    // replaced in turn.
    const QString body = QStringLiteral("\n\n\n\u2014\nKorvel %1 (%2)\n%3\n").arg(orUnknown(version), orUnknown(build), system);
    QUrlQuery query;
    // The values go in already encoded because QUrlQuery leaves a plus sign as it is: version
    // 1.0+2 has to arrive as 1.0%2B2.
    query.addQueryItem(QStringLiteral("subject"), encoded(QStringLiteral("Korvel feedback")));
    query.addQueryItem(QStringLiteral("body"), encoded(body));
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address);
    url.setQuery(query);
    return url;
}

QUrl KorvelSupportLinks::feedbackMail()
{
    return feedbackMail(QString::fromLatin1(kKorvelVersion), QString::fromLatin1(kKorvelBuildNumber),
                        currentSystemDescription());
}

QString KorvelSupportLinks::systemDescription(const QString& osRelease, const QString& kernelRelease)
{
    QString name = QStringLiteral("Linux");
    QString versionID;
    for (const QString& line : osRelease.split(QLatin1Char('\n'))) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Skips lines without an equals sign, with nothing before it, or starting as a comment.
        // Only the first equals sign splits, so a value may contain more of them.
        if (equals <= 0 || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringView variable = QStringView(line).left(equals).trimmed();
        const QString value = osReleaseValue(QStringView(line).mid(equals + 1));
        // An empty NAME keeps the name found so far, but an empty VERSION_ID clears an earlier
        // one.
        if (variable == u"NAME" && !value.isEmpty())
            name = value;
        else if (variable == u"VERSION_ID")
            versionID = value;
    }
    QString text = name;
    if (!versionID.isEmpty())
        text += QLatin1Char(' ') + versionID;
    if (!kernelRelease.trimmed().isEmpty())
        text += QStringLiteral(" (%1)").arg(kernelRelease.trimmed());
    return text;
}

QString KorvelSupportLinks::currentSystemDescription()
{
    QString osRelease;
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        QString reason;
        // The loop stops at the first path that yields bytes. If neither does, the text stays
        // empty and the description begins with the default name.
        if (const std::optional<QByteArray> bytes = readRegularFile(QString::fromLatin1(path), reason)) {
            osRelease = QString::fromUtf8(*bytes);
            break;
        }
    }
    return systemDescription(osRelease, QSysInfo::kernelVersion());
}

} // namespace korvel

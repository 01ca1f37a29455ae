/*
 * Finds links in free text and recognises meeting hosts, both from the one host list. findLinks
 * matches candidates with a pattern built from that list, trims each, adds a missing scheme and
 * keeps those that parse to a URL with a host.
 */
#include "Platform/Calendar/MeetingLinks.h"

#include <QRegularExpression>

namespace korvel {

bool isMeetingHost(const QString& host)
{
    const QString lower = host.toLower();
    if (lower.isEmpty())
        return false;
    for (const char* listed : kMeetingHosts) {
        const QLatin1String name(listed);
        // The added dot lets us02web.zoom.us pass but not notzoom.us.
        if (lower == name || lower.endsWith(QLatin1Char('.') + name))
            return true;
    }
    return false;
}

namespace {

QString hostAlternatives()
{
    QStringList escaped;
    for (const char* listed : kMeetingHosts)
        escaped << QRegularExpression::escape(QLatin1String(listed));
    return escaped.join(QLatin1Char('|'));
}

// Drops closing punctuation that ends a sentence rather than the link; a closing bracket
// stays when the link opened it.
QString trimTrailing(QString link)
{
    while (!link.isEmpty()) {
        const QChar last = link.back();
        if (QStringLiteral(".,;:!?'\"").contains(last)) {
            link.chop(1);
            continue;
        }
        // A link ending in "a_(b)" has one bracket of each kind and keeps its last; "a)" has a
        // closing one too many and loses it.
        const auto closes = [&](QChar open, QChar close) {
            return last == close && link.count(open) < link.count(close);
        };
        if (closes(u'(', u')') || closes(u'[', u']') || closes(u'{', u'}')) {
            link.chop(1);
            continue;
        }
        break;
    }
    return link;
}

} // namespace

std::vector<QUrl> findLinks(const QString& text)
{
    // The lookbehind stops a match from starting inside a word or after the @ of an e-mail
    // address. The bare-host branch only looks ahead, so the final part still captures the host
    // itself.
    static const QRegularExpression pattern(
        QStringLiteral(R"((?<![\w@.\-/])(?:(https?://)|(www\.)|(?=(?:[a-z0-9\-]+\.)*(?:%1)(?![\w\-])))[^\s<>"]+)")
            .arg(hostAlternatives()),
        QRegularExpression::CaseInsensitiveOption);
    std::vector<QUrl> links;
    auto matches = pattern.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        QString link = trimTrailing(match.captured(0));
        if (match.capturedLength(1) == 0)
            link.prepend(QStringLiteral("https://"));
        const QUrl url(link, QUrl::TolerantMode);
        if (url.isValid() && !url.host().isEmpty())
            links.push_back(url);
    }
    return links;
}

} // namespace korvel

#include "Platform/Email/EmailComposer.h"

#include <QUrlQuery>

namespace korvel {

QUrl mailtoLink(const EmailDraft& draft)
{
    // Encoded beforehand, so "&", "=", "+" and "#" in the text stay part of the value.
    const auto encoded = [](const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); };
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), encoded(draft.subject));
    query.addQueryItem(QStringLiteral("body"), encoded(draft.body));
    QUrl link(QStringLiteral("mailto:"));
    link.setQuery(query);
    return link;
}

} // namespace korvel

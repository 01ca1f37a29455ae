/*
 * Formats an event's times and people, builds its identity and chooses its link. Time texts
 * combine `shortTime` from the agenda texts with `eventDuration`. Link choice filters candidates
 * through `validWebLink` and then prefers those `isMeetingLink` accepts.
 */
#include "Modules/Calendar/CalendarEventPresentation.h"

#include "Core/Json.h"
#include "Core/Text/DrawnText.h"
#include "Modules/Calendar/CalendarAgendaText.h"
#include "Platform/Calendar/MeetingLinks.h"

#include <QCoreApplication>
#include <QStringDecoder>

#include <cmath>

namespace korvel {

namespace {

QString presentationText(const char* text) { return QCoreApplication::translate("CalendarModuleView", text); }

} // namespace

QString eventDuration(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0)
        return {};
    // Seconds are cut off, not rounded: 5430 seconds are 90 minutes, shown as 1h 30m, and 59
    // seconds show as 0m.
    const qint64 minutes = qint64(seconds / 60);
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes % 60;
    if (hours > 0 && rest > 0)
        return presentationText("%1h %2m").arg(hours).arg(rest);
    if (hours > 0)
        return presentationText("%1h").arg(hours);
    return presentationText("%1m").arg(rest);
}

namespace {

// Percent-decodes `text`; nullopt for a malformed escape or bytes that are not UTF-8.
std::optional<QString> percentDecoded(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    QByteArray decoded;
    for (qsizetype index = 0; index < bytes.size(); ++index) {
        if (bytes[index] != '%') {
            decoded += bytes[index];
            continue;
        }
        bool valid = false;
        // Both digits must lie inside the text; otherwise `valid` stays false and the whole
        // decoding fails.
        const int value = index + 2 < bytes.size() ? bytes.mid(index + 1, 2).toInt(&valid, 16) : 0;
        if (!valid)
            return std::nullopt;
        decoded += char(value);
        index += 2;
    }
    // Bytes are decoded together at the end because one character can span several escapes, as in
    // "%C3%A9". The stateless flag makes a sequence cut short at the end an error instead of being
    // held for a later call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString result = utf8(decoded);
    if (utf8.hasError())
        return std::nullopt;
    return result;
}

} // namespace

QString eventTime(const CalendarEvent& event, const QLocale& locale, const QTimeZone& zone)
{
    if (event.isAllDay)
        return presentationText("All day");
    return shortTime(event.start, locale, zone) + QStringLiteral("–") + shortTime(event.end, locale, zone)
           + QStringLiteral(" · ") + eventDuration(event.end.secondsSince(event.start));
}

QString participantName(const CalendarParticipant& participant)
{
    if (participant.name) {
        const QString trimmed = participant.name->trimmed();
        if (!trimmed.isEmpty())
            return drawnText(trimmed);
    }
    QString address = participant.url;
    address.remove(QStringLiteral("mailto:"), Qt::CaseSensitive);
    return drawnText(percentDecoded(address).value_or(presentationText("Attendee")));
}

bool validWebLink(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return false;
    if (url.host().trimmed().isEmpty())
        return false;
    return url.userName().isEmpty() && url.password().isEmpty();
}

bool isMeetingLink(const QUrl& url)
{
    return isMeetingHost(url.host());
}

QString eventIdentity(const CalendarEvent& event)
{
    // The JSON writer gives the shortest round-trip form and keeps a ".0" on whole numbers.
    return event.itemIdentifier + u'-' + QString::fromStdString(Json(event.start.seconds).dump());
}

std::optional<QUrl> eventLink(const CalendarEvent& event)
{
    // The order of insertion is the priority: the event's own URL, then the location, then the
    // notes. Only the own URL may enter without being a meeting link.
    std::vector<QUrl> candidates;
    if (event.url) {
        const QUrl own(*event.url);
        if (validWebLink(own))
            candidates.push_back(own);
    }
    for (const std::optional<QString>& text : {event.location, event.notes}) {
        if (!text)
            continue;
        for (const QUrl& link : findLinks(*text)) {
            if (validWebLink(link) && isMeetingLink(link))
                candidates.push_back(link);
        }
    }
    // A meeting link found in the notes therefore beats an ordinary web page in the event's own
    // URL.
    for (const QUrl& candidate : candidates) {
        if (isMeetingLink(candidate))
            return candidate;
    }
    // No candidate is a meeting link here, so the only one left can be the event's own URL.
    if (!candidates.empty())
        return candidates.front();
    return std::nullopt;
}

} // namespace korvel

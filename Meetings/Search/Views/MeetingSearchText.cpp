/*
 * Gives QML access to the shared highlighting function, passing text, query and accent colour
 * through unchanged and holding no state.
 */
#include "Meetings/Search/Views/MeetingSearchText.h"

#include "Meetings/Search/Views/MeetingSearchViewRules.h"

namespace korvel {

QString MeetingSearchText::markup(const QString& text, const QString& query, const QColor& accent) const
{
    return meetingSearchHighlightedMarkup(text, query, accent);
}

} // namespace korvel

#include "moc_MeetingSearchText.cpp"

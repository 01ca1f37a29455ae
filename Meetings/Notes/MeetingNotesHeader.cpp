/*
 * Writes the title and invitee lines of a prompt, with each text cut by graphemes so that no
 * visible character is split.
 */
#include "Meetings/Notes/MeetingNotesHeader.h"

#include "Core/Text/Graphemes.h"

namespace korvel::MeetingNotesPipeline {
namespace {

constexpr qsizetype kTitleCharacters = 150;
constexpr qsizetype kMaximumInvitees = 12;
constexpr qsizetype kInviteeCharacters = 40;

} // namespace

QString meetingTitleLine(const QString& title)
{
    return u"Meeting title: "_qs + graphemePrefix(title, kTitleCharacters);
}

QString header(const QString& title, const QStringList& attendees)
{
    QStringList names;
    for (const QString& attendee : attendees) {
        const QString name = attendee.trimmed();
        // Blank names are skipped before the limit is checked, so they don't use up any of the 12
        // places.
        if (name.isEmpty())
            continue;
        if (names.size() == kMaximumInvitees)
            break;
        names.append(graphemePrefix(name, kInviteeCharacters));
    }
    QString text = meetingTitleLine(title) + u'\n';
    if (!names.isEmpty())
        text += u"Invited: "_qs + names.join(u", "_qs) + u'\n';
    return text;
}

} // namespace korvel::MeetingNotesPipeline

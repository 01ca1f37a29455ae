/*
 * Supplies fixed English word sets for membership tests. Each accessor turns one space-separated
 * literal into a set on its first call and returns a reference to that same set from then on. The
 * entries are lower-case and matched by exact spelling, so a caller has to fold its words before
 * looking them up. The header states how many entries each set has, so adding or removing a word
 * means changing that number as well.
 */
#include "Meetings/Notes/MeetingNotesWordLists.h"

#include <QStringList>

namespace korvel::MeetingNotesPipeline {
namespace {

QSet<QString> setOf(const char* words)
{
    // Each byte becomes one character, so the lists must stay within Latin-1; a letter stored as
    // several UTF-8 bytes would turn into several wrong ones.
    const QStringList list = QString::fromLatin1(words).split(u' ', Qt::SkipEmptyParts);
    return QSet<QString>(list.begin(), list.end());
}

} // namespace

const QSet<QString>& smallTalk()
{
    // Adjacent literals are joined with nothing between them, so each piece but the last must end
    // in a space; otherwise "beach" and "flight" would become "beachflight".
    static const QSet<QString> words = setOf(
        "weather cold rain raining snow storm heat heatwave sunny weekend vacation holiday holidays trip beach "
        "flight birthday cake coffee tea lunch dinner breakfast pizza pastry pastries donut donuts snack snacks "
        "beer wine puppy dog cat kitten pet pets kid kids baby wife husband daughter son mom dad parents coach "
        "football soccer basketball hockey league playoffs concert movie party desk chair heating kitchen sick "
        "flu gym charger");
    return words;
}

const QSet<QString>& commonWords()
{
    // "week" and "weeks" are both listed because lookups do no shortening.
    static const QSet<QString> words = setOf("last week weeks today tomorrow yesterday month year time days first "
                                             "still really very much many good back only now");
    return words;
}

const QSet<QString>& genericObjects()
{
    // Shares words such as "today" and "week" with commonWords, but the two sets are separate, so
    // a change to one does not reach the other.
    static const QSet<QString> words = setOf(
        "answers answer results result numbers figures stats file files document documents doc docs details info "
        "information notes list data changes stuff things thing version copy link links materials items responses "
        "response feedback update updates it this that them those these one ones everything something all "
        "completed complete updated final new latest revised full finished current short quick written filled "
        "the a an my our your their his her its some any over out back up along across both other same whole rest "
        "remaining relevant requested and or to with for from by on in at of before after until today tomorrow "
        "tonight monday tuesday wednesday thursday friday saturday sunday week weeks month morning afternoon "
        "evening eod end day next asap soon later now call meeting session directly right away first again me "
        "you him us everyone signed draft drafts report reports edited corrected fixed approved proposed missing "
        "promised agreed there here together");
    return words;
}

const QSet<QString>& questionStarts()
{
    static const QSet<QString> words = setOf(
        "should shall could would can is are was were what when where who why how whether maybe perhaps");
    return words;
}

} // namespace korvel::MeetingNotesPipeline

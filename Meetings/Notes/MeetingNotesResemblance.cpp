#include "Meetings/Notes/MeetingNotesResemblance.h"

#include "Core/Text/Graphemes.h"
#include "Meetings/Notes/MeetingNotesTextTools.h"

namespace korvel::MeetingNotesPipeline {

double wordOverlap(const QSet<QString>& a, const QSet<QString>& b)
{
    const QSet<QString>& smaller = a.size() <= b.size() ? a : b;
    const QSet<QString>& larger = a.size() <= b.size() ? b : a;
    qsizetype shared = 0;
    for (const QString& word : smaller)
        shared += larger.contains(word) ? 1 : 0;
    const qsizetype all = a.size() + b.size() - shared;
    return all == 0 ? 0.0 : double(shared) / double(all);
}

QSet<QString> trigrams(const QString& text)
{
    QSet<QString> result;
    for (const QString& word : contentTokens(text)) {
        const QStringList characters = graphemes(word);
        if (characters.size() <= 3) {
            result.insert(word);
            continue;
        }
        for (qsizetype i = 0; i + 3 <= characters.size(); ++i)
            result.insert(characters[i] + characters[i + 1] + characters[i + 2]);
    }
    return result;
}

double trigramResemblance(const QSet<QString>& a, const QSet<QString>& b)
{
    if (a.isEmpty() || b.isEmpty())
        return 0.0;
    const QSet<QString>& smaller = a.size() <= b.size() ? a : b;
    const QSet<QString>& larger = a.size() <= b.size() ? b : a;
    qsizetype shared = 0;
    for (const QString& trigram : smaller)
        shared += larger.contains(trigram) ? 1 : 0;
    return 2.0 * double(shared) / double(a.size() + b.size());
}

double resemblance(const QString& a, const QString& b) { return trigramResemblance(trigrams(a), trigrams(b)); }

bool shareSegment(const QStringList& a, const QStringList& b)
{
    for (const QString& id : a) {
        if (b.contains(id))
            return true;
    }
    return false;
}

} // namespace korvel::MeetingNotesPipeline

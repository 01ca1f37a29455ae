#include "Meetings/Notes/MeetingNotesReferences.h"

namespace korvel::MeetingNotesPipeline {

const QSet<QString>& references()
{
    static const QSet<QString> words{
        u"it"_qs, u"this"_qs, u"that"_qs, u"them"_qs, u"those"_qs, u"these"_qs, u"den"_qs, u"det"_qs,
        u"dem"_qs, u"es"_qs,  u"das"_qs,  u"ihn"_qs,  u"le"_qs,    u"les"_qs,   u"ca"_qs,  u"cela"_qs,
        u"lo"_qs,  u"los"_qs, u"las"_qs,  u"eso"_qs,  u"het"_qs,   u"ze"_qs,
    };
    return words;
}

const QSet<QString>& backReferences()
{
    static const QSet<QString> words = references()
        + QSet<QString>{u"her"_qs,   u"him"_qs,   u"ham"_qs, u"hende"_qs, u"henne"_qs,
                        u"honom"_qs, u"hem"_qs,   u"ihr"_qs, u"lui"_qs,   u"la"_qs};
    return words;
}

} // namespace korvel::MeetingNotesPipeline

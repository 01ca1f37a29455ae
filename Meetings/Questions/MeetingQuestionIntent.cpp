/*
 * Sets two independent flags from the words of a question. The constructor cuts each token to five
 * characters and looks for it in two tables of word beginnings, then tries a phrase pattern if no
 * action word was found. One question can set both flags.
 */
#include "Meetings/Questions/MeetingQuestionIntent.h"

#include "Core/Text/Graphemes.h"
#include "Core/Text/UnicodeRegex.h"
#include "Meetings/Transcript/TranscriptCleanup.h"
#include "Meetings/Transcript/TranscriptTokenizer.h"

#include <QRegularExpression>

#include <algorithm>
#include <initializer_list>

namespace korvel {

namespace {

constexpr qsizetype kPrefixLength = 5; // characters

// Word beginnings, compared with a token's first five characters (the whole token when
// shorter). Longer words ("action", "assigned") could never match and are not listed.
const std::initializer_list<const char16_t*> kDecisionPrefixes{u"decid", u"decis", u"agree", u"beslu",
                                                               u"aftal", u"entsc", u"besch"};
const std::initializer_list<const char16_t*> kActionPrefixes{u"todo",  u"todos", u"task", u"tasks",
                                                             u"owner", u"opgav", u"aufga"};

bool anyPrefixIn(const QStringList& prefixes, const std::initializer_list<const char16_t*>& words)
{
    return std::any_of(prefixes.cbegin(), prefixes.cend(), [&](const QString& prefix) {
        return std::any_of(words.begin(), words.end(), [&](const char16_t* word) { return prefix == word; });
    });
}

} // namespace

MeetingQuestionIntent::MeetingQuestionIntent(const QString& question)
{
    QStringList prefixes;
    for (const QString& token : MeetingTranscriptText::tokens(question))
        prefixes.append(graphemePrefix(token, kPrefixLength));
    decision = anyPrefixIn(prefixes, kDecisionPrefixes);
    action = anyPrefixIn(prefixes, kActionPrefixes);
    if (!action) {
        // Compiled once per thread, so threads do not share the expression object.
        static thread_local const QRegularExpression whoWill = unicodeRegex(
            QStringLiteral("\\bwho (?:will|is going to|should)\\b"), QRegularExpression::CaseInsensitiveOption);
        // Searches the question itself, because the phrase spans several words that the shortened
        // tokens no longer hold together.
        action = containsMatch(question, whoWill);
    }
}

} // namespace korvel

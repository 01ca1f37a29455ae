#pragma once
// The word lists behind the commitment-language patterns: English, and the languages
// whose lists are added to it. Entries are regular expressions, except acceptance phrases,
// which are plain text.

#include <QString>
#include <QStringList>

namespace korvel {

struct MeetingCommitmentWords {
    QStringList commitment; // first-person promises
    QStringList acceptance; // plain phrases a yes starts with
    QStringList request;    // asking someone to do something
    QStringList future;     // future tense or a verb of doing
    QStringList decision;   // words that mark a decision
    QStringList dismissal;  // talk about the meeting itself, hedges
};

// The English lists, part of every language.
const MeetingCommitmentWords& englishCommitmentWords();

// The lists added for a language code ("da", "nb", "nn", "no", "sv", "de", "nl", "fr", "es");
// nullptr for every other code, English included.
const MeetingCommitmentWords* addedCommitmentWords(const QString& code);

} // namespace korvel

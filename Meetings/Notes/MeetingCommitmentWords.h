#pragma once
// The word lists behind the commitment-language patterns: English, and the languages
// whose lists are added to it. Entries are regular expressions, except acceptance phrases,
// which are plain text.

#include <QHash>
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

// The language codes with lists of their own, each with the lists added to English:
// "da", "nb", "nn", "no" (one Norwegian set), "sv", "de", "nl", "fr", "es".
const QHash<QString, const MeetingCommitmentWords*>& addedCommitmentWordsByCode();
// The lists added for a language code; nullptr for every other code, English included.
const MeetingCommitmentWords* addedCommitmentWords(const QString& code);

} // namespace korvel

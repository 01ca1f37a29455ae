/*
 * Builds the rule set that transcript clean-up uses for each language. rowFor() holds the word
 * lists of a language, the Language constructor joins them with fillers shared by all languages
 * and sets the flags the lists cannot express, and all() does this once for a fixed list of codes.
 * forCode() then only looks up that table and falls back to the entry with the empty key. The
 * references it returns point into a static table, so callers can keep them. A new language has to
 * be entered in several places here: its row, the code list of all() and, unless it reduplicates,
 * codesWithLists().
 */
#include "Meetings/Transcript/TranscriptLanguage.h"

#include <initializer_list>

namespace korvel::MeetingTranscriptText {

namespace {

// The literals are read as UTF-8, so this source has to stay UTF-8 encoded or words such as "øh"
// would never match. A word listed twice is stored once.
QSet<QString> set(std::initializer_list<const char*> words)
{
    QSet<QString> result;
    result.reserve(qsizetype(words.size()));
    for (const char* word : words)
        result.insert(QString::fromUtf8(word));
    return result;
}

// rowFor() fills this by position, so the order of the three sets is part of the contract:
// swapping two fields would still compile but exchange their meaning.
struct Row {
    QSet<QString> fillers, keepRepeated, functionWords;
};

// The code is compared exactly, so "EN" or "en_US" gets an empty row, as an unknown language does.
Row rowFor(const QString& code)
{
    // Doubles that occur in correct speech are in the second list and the rest of the common small
    // words in the third: "had had" is kept, "the the" is not. No word is in both lists.
    if (code == u"en")
        return {set({"um", "umm", "erm", "er", "ehm"}),
                set({"that", "had", "is", "so", "very", "really", "bye", "far", "ha", "hah", "do", "well",
                     "no", "yes", "more", "much", "many"}),
                set({"the", "a", "an", "i", "i'm", "i'll", "i've", "we", "we're", "you", "he", "she", "it",
                     "it's", "they", "to", "and", "or", "but", "of", "in", "on", "at", "for", "with", "are",
                     "was", "were", "be", "my", "our", "your", "this", "if", "then", "can", "will", "would",
                     "should", "could", "have", "has", "there", "what", "how", "just", "because"})};
    if (code == u"da")
        return {set({"um", "umm", "øh", "øhh", "øhm", "øhmm", "æh", "æhh", "æhm", "æhmm", "ehm"}),
                set({"der", "det", "den", "de", "som", "så"}),
                set({"en", "et", "og", "eller", "men", "i", "på", "til", "med", "af", "for", "jeg", "du", "han",
                     "hun", "vi", "er", "var", "har", "at", "kan", "skal", "vil", "hvis", "fordi", "også"})};
    if (code == u"nb" || code == u"nn" || code == u"no")
        return {set({"um", "umm", "øh", "øhh", "øhm", "æh", "æhm", "eh", "ehm"}),
                set({"der", "det", "den", "de", "som", "så"}),
                set({"en", "et", "ei", "og", "eller", "men", "i", "på", "til", "med", "av", "for", "jeg", "du",
                     "han", "hun", "vi", "er", "var", "har", "å", "at", "kan", "skal", "vil", "hvis", "fordi",
                     "også"})};
    if (code == u"sv")
        return {set({"um", "umm", "öh", "öhm", "äh", "ähm", "eh", "ehm"}),
                set({"det", "den", "de", "som", "så"}),
                set({"en", "ett", "och", "eller", "men", "i", "på", "till", "med", "av", "för", "jag", "du",
                     "han", "hon", "vi", "är", "var", "har", "att", "kan", "ska", "vill", "om", "eftersom",
                     "också"})};
    // "um" is missing from the German fillers because it is an ordinary German word, and "er", a
    // filler in English, is a pronoun here and so a function word.
    if (code == u"de")
        return {set({"äh", "ähh", "ähm", "ähmm", "öh", "öhm", "ehm"}),
                set({"die", "der", "das", "sie", "es", "so"}),
                set({"den", "dem", "des", "ein", "eine", "einen", "einem", "ich", "du", "er", "wir", "ihr",
                     "und", "oder", "aber", "in", "im", "an", "am", "auf", "mit", "zu", "von", "ist", "sind",
                     "war", "hat", "haben", "wird", "dass", "wenn", "weil"})};
    if (code == u"nl")
        return {set({"eh", "ehh", "ehm", "euh", "uhm"}),
                set({"die", "dat", "de", "het"}),
                set({"een", "en", "of", "maar", "in", "op", "te", "van", "met", "voor", "ik", "je", "jij",
                     "hij", "zij", "ze", "we", "wij", "is", "was", "heb", "heeft", "er", "als", "omdat", "ook"})};
    if (code == u"fr")
        return {set({"um", "umm", "euh", "euhh", "heu", "hum", "ehm"}),
                set({"nous", "vous", "si"}),
                set({"le", "la", "les", "l", "un", "une", "des", "du", "de", "d", "je", "j", "tu", "il", "elle",
                     "on", "ils", "elles", "et", "ou", "mais", "à", "a", "en", "dans", "pour", "avec", "est",
                     "c'est", "ce", "qui", "que", "qu", "parce"})};
    if (code == u"es")
        return {set({"um", "umm", "eh", "ehh", "ehm", "em"}),
                set({"que"}),
                set({"el", "la", "los", "las", "un", "una", "de", "del", "y", "o", "pero", "en", "a", "con",
                     "por", "para", "yo", "tú", "tu", "él", "ella", "nosotros", "es", "está", "se", "lo", "le",
                     "me", "mi", "porque"})};
    // Accented words are listed with and without the accent ("così", "cosi"), because set lookup
    // is exact and a transcript may lack it.
    if (code == u"it")
        return {set({"ehm", "ehmm", "ehh", "mmh"}),
                set({"piano", "pian", "via", "così", "cosi", "subito", "presto", "bene", "sì", "si", "no",
                     "ciao", "grazie", "pure", "molto"}),
                set({"il", "lo", "la", "i", "gli", "le", "l", "un", "uno", "una", "di", "da", "in", "a", "con",
                     "per", "su", "e", "o", "ma", "che", "io", "tu", "lui", "lei", "noi", "voi", "è", "sono",
                     "ci", "mi", "ti", "perché"})};
    // "um" is the Portuguese article, so it belongs to the function words here and must not become
    // a filler.
    if (code == u"pt")
        return {set({"hum", "humm", "ãh", "ãhh", "éh", "éhh"}),
                set({"muito", "bem", "sim", "não", "nao", "tchau", "já", "ja", "logo"}),
                set({"o", "a", "os", "as", "um", "uma", "de", "do", "da", "dos", "das", "em", "no", "na", "e",
                     "ou", "mas", "que", "eu", "você", "voce", "ele", "ela", "nós", "nos", "é", "se", "com",
                     "por", "para", "pra", "me", "te", "porque"})};
    // Korean has no plain fillers of its own; the constructor puts its hesitation sounds into
    // guardedFillers instead.
    if (code == u"ko")
        return {{}, {}, set({"그", "이", "저", "그거", "이거", "저거", "그게", "제가", "저는", "저도", "우리",
                             "그래서", "그리고", "근데", "좀", "뭐", "그냥"})};
    if (code == u"tr")
        return {set({"ıı", "ee", "ım", "ımm", "eh", "ehm"}), {},
                set({"ve", "bu", "şu", "o", "bir", "de", "da", "ama", "için", "ile", "ben", "biz", "sen", "siz",
                     "onu", "bunu", "yani"})};
    if (code == u"vi")
        return {set({"ờ", "ờm", "ừm", "ưm"}), {},
                set({"và", "là", "thì", "mà", "cái", "có", "không", "mình", "tôi", "em", "anh", "chị", "của",
                     "cho", "với", "này", "đó", "nó", "bạn", "chúng", "ta", "sẽ", "đã", "cũng"})};
    // Japanese, Chinese and the fallback end here with three empty sets; they still get the shared
    // fillers from the constructor.
    return {};
}

// The languages whose repeated content words may be collapsed. Korean, Turkish and Vietnamese have
// rows in rowFor() but are left out on purpose, as the constructor marks them as reduplicating. A
// language given a row but not named here would be treated as reduplicating too.
const QStringList& codesWithLists()
{
    static const QStringList codes{u"en"_qs, u"da"_qs, u"nb"_qs, u"nn"_qs, u"no"_qs, u"sv"_qs,
                                   u"de"_qs, u"nl"_qs, u"fr"_qs, u"es"_qs, u"it"_qs, u"pt"_qs};
    return codes;
}

} // namespace

// The initial set holds the fillers common to all languages. "um" and "er" are not among them,
// since they are real words in some of the languages above.
Language::Language(const QString& code)
    : fillers(set({"uh", "uhh", "uhm", "uhmm", "hm", "hmm"}))
{
    Row row = rowFor(code);
    // A union, so overlaps do no harm: Dutch lists five fillers, of which "uhm" is already among
    // the six shared ones, and ends up with ten.
    fillers.unite(row.fillers);
    keepRepeated = std::move(row.keepRepeated);
    functionWords = std::move(row.functionWords);
    if (code == u"ko") {
        guardedFillers = set({"음", "어", "엄", "흠"});
        reduplicating = true;
    } else if (code == u"tr") {
        reduplicating = true;
        locale = QLocale(QStringLiteral("tr_TR"));
    } else if (code == u"vi") {
        reduplicating = true;
    } else if (code == u"ja" || code == u"zh") {
        // reduplicating stays false for these two; the missing spaces are what sets them apart.
        unspaced = true;
    } else if (!codesWithLists().contains(code)) {
        // Reached by the fallback and any unknown code. Without knowing the grammar, keeping a
        // repeated word is the milder error than deleting a meant one.
        reduplicating = true;
    }
}

const std::unordered_map<QString, Language>& Language::all()
{
    // A function-local static is initialised once, even when several threads make the first call
    // together.
    static const std::unordered_map<QString, Language> table = [] {
        std::unordered_map<QString, Language> result;
        // Only codes named here can be found by forCode(); one that has just a row in rowFor()
        // would get the fallback. The empty code must stay, because forCode() fetches it with
        // at(), which throws on a missing key.
        for (const char* code : {"", "en", "da", "nb", "nn", "no", "sv", "de", "nl", "fr", "es", "it", "pt",
                                 "ko", "tr", "vi", "ja", "zh"}) {
            const QString key = QString::fromLatin1(code);
            result.emplace(key, Language(key));
        }
        return result;
    }();
    return table;
}

// Expects the bare language code: "de" finds German, while "de-DE" gets the fallback.
const Language& Language::forCode(const QString& code)
{
    const auto& table = all();
    const auto found = table.find(code);
    // QString() is null and the stored key is merely empty, but Qt treats the two as equal, so
    // at() finds the fallback.
    return found != table.end() ? found->second : table.at(QString());
}

} // namespace korvel::MeetingTranscriptText

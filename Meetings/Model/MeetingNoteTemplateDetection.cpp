/*
 * Picks a notes style by running an ordered list of keyword rules over a normalised title; the
 * first rule that fires decides. Regular expressions with word boundaries serve languages that put
 * spaces between words, and plain substrings serve Japanese, Korean and Chinese. Both sides must
 * be folded alike: the title on each call, the substrings when the rules are built, while the
 * patterns are already written in folded form. Since a title can fit several styles, the order of
 * the rules is part of the result.
 */
#include "Meetings/Model/MeetingNoteTemplate.h"

#include "Core/Text/TextFolding.h"
#include "Core/Text/UnicodeRegex.h"

#include <QList>
#include <QStringList>

namespace korvel {
namespace {

// Word patterns are regular-expression fragments written for the normalised title: lower
// case, no accents, ASCII apostrophes and hyphens.
const QStringList kOneOnOnePatterns{
    "1 ?[:/-] ?1s?", "1 ?on ?1s?", "1-on-1s?", "one[ -]?on[ -]?ones?", "one-to-one", "1 ?to ?1", "einzelgesprach",
    "mitarbeitergesprach", "personalgesprach", "vier-?augen-?gesprach", "uno a uno", "1 a 1", "reunion individual",
    "tete-a-tete", "tete a tete", "entretien individuel", "point individuel", "colloquio individuale",
    "incontro individuale", "um a um", "reuniao individual", "conversa individual", "en-til-en", "en til en",
    "medarbejdersamtale", "medarbeidersamtale", "een-op-een", "een op een", "1-op-1", "1 op 1", "en-till-en",
    "en till en", "medarbetarsamtal", "utvecklingssamtal", "birebir", "bire bir", "mot-mot", "gap rieng",
};
const QStringList kStandupPatterns{
    "stand[ -]?ups?", "daily", "dailies", "scrum", "daglig standup", "daglig", "dagelijkse", "dagstart",
    "morgenm[oø]de", "morgenm[oø]te", "morgonmote", "reunion diaria", "point quotidien", "reunion quotidienne",
    "riunione quotidiana", "reuniao diaria", "gunluk", "gunluk toplant\\p{L}*", "sabah toplant\\p{L}*",
    "hop hang ngay", "hang ngay",
};
// "user interview" belongs here, and the customer rules run before the interview patterns, so
// "User interview" gives customer while "Interview" alone gives interview.
const QStringList kCustomerPatterns{
    "customers?", "clients?", "sales", "discovery", "prospects?", "kunde\\p{L}*", "klient\\p{L}*", "clientes?",
    "klant\\p{L}*", "kund\\p{L}*", "user (?:interview|research)\\p{L}*", "vertrieb\\p{L}*", "verkauf\\p{L}*",
    "ventas", "commercial", "commerciale", "comercial", "vendite", "clienti", "vendas", "salg\\p{L}*", "verkoop",
    "salj\\p{L}*", "musteri\\p{L}*", "satis", "khach hang", "ban hang",
};
const QStringList kInterviewPatterns{
    "interview\\p{L}*", "candidates?", "screening", "phone screen", "jobsamtale", "ansættelsessamtale",
    "vorstellungsgesprach", "bewerbungsgesprach", "bewerber\\p{L}*", "entretien d'embauche", "recrutement",
    "entrevista", "colloquio", "sollicitatiegesprek", "anstallningsintervju", "jobbintervju", "intervju\\p{L}*",
    "kandida\\p{L}*", "candidat\\p{L}*", "mulakat\\p{L}*", "is gorusmesi", "aday", "phong van", "ung vien",
};
// The leading \p{L}* admits compounds such as "projektplanung", which the word boundary would
// otherwise reject.
const QStringList kPlanningPatterns{
    "\\p{L}*(?:planning|planung|planl[aeæ]\\p{L}*|planering)", "sprint\\p{L}*", "retros?", "retrospectives?",
    "retrospe[ck]?t\\p{L}*", "roadmaps?", "kick[ -]?offs?", "planificacion", "planeacion", "planification",
    "pianificazione", "planejamento", "planeamento", "planificatie", "planlama", "okrs?", "hoja de ruta",
    "feuille de route", "yol haritasi", "lap ke hoach", "ke hoach",
};
// Demos count as customer meetings, but only after the planning rules have had their turn: "Sprint
// demo" gives planning.
const QStringList kDemoPatterns{"demos?", "demostracion"};

// Substring lists, matched anywhere in the normalised title.
const QStringList kInterviewWords{"面接", "採用面談", "面试", "面試", "면접", "채용"};
// 採用面談 contains 面談, so the interview substrings have to be tried before this list. "1on1" is
// repeated here for titles such as 定例1on1, where the letter directly before the digit stops the
// bounded pattern.
const QStringList kOneOnOneWords{"面談", "ワンオンワン", "원온원", "일대일", "一对一", "一對一", "1对1", "1對1", "1対1", "1on1"};
const QStringList kStandupWords{"朝会", "朝礼", "デイリー", "スタンドアップ", "스탠드업", "데일리", "站会", "站會",
                                "早会", "早會", "站立会议", "站立會議", "晨会", "晨會", "每日例会", "每日例會"};
const QStringList kCustomerWords{"商談", "顧客", "お客様", "客先", "고객", "영업", "客户", "客戶", "销售", "銷售"};
// Simplified and traditional spellings are separate entries, because folding case, accents and
// width does not convert one into the other.
const QStringList kPlanningWords{"計画", "企画", "スプリント", "レトロ", "振り返り", "キックオフ", "계획", "스프린트",
                                 "회고", "킥오프", "로드맵", "计划", "計劃", "計畫", "冲刺", "衝刺", "规划", "規劃",
                                 "复盘", "復盤", "回顾", "回顧", "启动会", "啟動會"};
const QStringList kDemoWords{"デモ", "데모", "演示"};

// Unlike the bounded patterns, this one accepts a letter right beside the digits, as in "team1:1".
// A digit, colon, slash, dot or hyphen on either side rules a match out, so "11:15" does not fit.
const QString kStandaloneOneOnOne = QStringLiteral("(?<![\\p{N}:/.-])1 ?[:/-] ?1(?![\\p{N}:/.-])");

// Title and substring lists share this one function; folding only one of them differently would
// stop entries from matching.
QString folded(const QString& text) { return foldedCaseDiacriticsAndWidth(text); }

QString normalisedTitle(const QString& title)
{
    QString text = folded(title);
    // The Turkish dotless ı is a letter of its own with no Unicode decomposition, so it is mapped
    // by hand; "satış" can then reach the pattern "satis".
    text.replace(QChar(0x0131), QLatin1Char('i'));
    text = replacingMatches(text, QStringLiteral("[\u2018\u2019\u02BC]"), QStringLiteral("'"));
    // Typographic dashes and underscores become hyphens, so "1–1" and "stand_up" meet patterns
    // that list only the ASCII hyphen.
    text = replacingMatches(text, QStringLiteral("[\u2010-\u2015_]"), QStringLiteral("-"));
    return QLatin1Char(' ') + text + QLatin1Char(' ');
}

// The word lists compiled once per thread: each pattern bounded so that it never matches
// inside a longer word or number.
QList<QRegularExpression> bounded(const QStringList& patterns)
{
    QList<QRegularExpression> out;
    // The group keeps any alternatives inside both boundaries. "demo" thus matches in "demo-tag"
    // but not in "democracy"; longer endings match only where a pattern allows them itself.
    for (const QString& pattern : patterns)
        out.append(unicodeRegex(QStringLiteral("(?<![\\p{L}\\p{N}])(?:") + pattern + QStringLiteral(")(?![\\p{L}\\p{N}])")));
    return out;
}

// The substring lists folded like the title, so entries with voicing marks or full-width
// forms still match (デモ and a folded デモ are both テモ).
QStringList foldedWords(const QStringList& words)
{
    QStringList out;
    for (const QString& word : words)
        out.append(folded(word));
    return out;
}

// One match from either list is enough. Each entry of the cascade fills just one of the two.
struct Rule {
    QList<QRegularExpression> patterns;
    QStringList words;
    MeetingNoteTemplate result;
};

struct Rules {
    // Earlier entries win. Adding or removing one among the first three also shifts the point
    // where detectNoteTemplate() tries the standalone expression.
    QList<Rule> cascade;
    QRegularExpression standaloneOneOnOne = unicodeRegex(kStandaloneOneOnOne);
};

const Rules& rules()
{
    // Per thread, since matching shares compiled expressions.
    thread_local const Rules instance{
        {
            {{}, foldedWords(kInterviewWords), MeetingNoteTemplate::interview},
            {bounded(kOneOnOnePatterns), {}, MeetingNoteTemplate::oneOnOne},
            {{}, foldedWords(kOneOnOneWords), MeetingNoteTemplate::oneOnOne},
            // The standalone "1:1" expression runs here (see detectNoteTemplate).
            {bounded(kStandupPatterns), {}, MeetingNoteTemplate::standup},
            {{}, foldedWords(kStandupWords), MeetingNoteTemplate::standup},
            {bounded(kCustomerPatterns), {}, MeetingNoteTemplate::customer},
            {{}, foldedWords(kCustomerWords), MeetingNoteTemplate::customer},
            {bounded(kInterviewPatterns), {}, MeetingNoteTemplate::interview},
            {bounded(kPlanningPatterns), {}, MeetingNoteTemplate::planning},
            {{}, foldedWords(kPlanningWords), MeetingNoteTemplate::planning},
            {bounded(kDemoPatterns), {}, MeetingNoteTemplate::customer},
            {{}, foldedWords(kDemoWords), MeetingNoteTemplate::customer},
        },
    };
    // The first call on a thread compiles all the patterns and later calls reuse them. The
    // reference is valid only while that thread lives.
    return instance;
}

bool fires(const Rule& rule, const QString& text)
{
    for (const QRegularExpression& pattern : rule.patterns)
        if (containsMatch(text, pattern))
            return true;
    // contains() is case-sensitive here, so it relies on both sides being folded already.
    for (const QString& word : rule.words)
        if (text.contains(word))
            return true;
    return false;
}

} // namespace

MeetingNoteTemplate detectNoteTemplate(const QString& title)
{
    const QString text = normalisedTitle(title);
    const Rules& all = rules();
    // Steps 0 to 2 are the interview substrings and the two one-on-one rules, so the expression
    // runs just before the standup patterns: "Team1:1 daily" gives oneOnOne, not standup.
    constexpr qsizetype kStandaloneOneOnOneStep = 3;
    for (qsizetype step = 0; step < all.cascade.size(); ++step) {
        if (step == kStandaloneOneOnOneStep && containsMatch(text, all.standaloneOneOnOne))
            return MeetingNoteTemplate::oneOnOne;
        if (fires(all.cascade[step], text))
            return all.cascade[step].result;
    }
    // An empty title ends here too, as no rule matches blanks alone.
    return MeetingNoteTemplate::general;
}

} // namespace korvel

/*
 * Supplies the phrases by which promises, yeses, requests, future forms, decisions and hedges are
 * recognised, in English and seven other languages. One builder per language fills the same six
 * lists. The accessors keep the results in function-local statics, built on first use, and hand
 * them out by reference or pointer, so callers share one copy. Nothing here joins or compiles the
 * lists: a caller takes the English set and looks up at most one more by language code. Texts are
 * searched in their folded form, so a new entry has to be lower case, with a straight apostrophe.
 */
#include "Meetings/Notes/MeetingCommitmentWords.h"

namespace korvel {
namespace {

// Copies the literal up to its terminating zero. The regular expressions are passed as raw
// literals, so \b and \p{L} reach the pattern with a single backslash.
QString S(const char16_t* text) { return QString::fromUtf16(text); }

// The lookaheads in the promises drop refusals and talk: "i'll not go" is no match, while "i'll
// notify them" is one, because \b lets " not" count only as a whole word. "will do" has to open
// the text or follow a yes, so "ok, will do" matches and "that will do" does not. "i can" needs
// one of the listed verbs after it, which leaves out "i can hear you". The lists overlap: "i'll
// probably" is found by both commitment and dismissal, so a match in one list does not rule out
// another.
MeetingCommitmentWords english()
{
    // The fields are named in the order the struct declares them, which C++ requires of designated
    // initializers. A field left out would compile and simply be an empty list.
    return {
    .commitment =
        {
            S(uR"(i'll(?! not\b| never\b))"),
            S(uR"(i will(?! not\b| never\b))"),
            S(uR"(i shall)"),
            S(uR"(i'm (?:going to|gonna)(?! not\b))"),
            S(uR"(i am (?:going to|gonna)(?! not\b))"),
            S(uR"(let me(?! know\b| think\b| see\b| recap\b| summari[sz]e\b| explain\b| start\b| go through\b| walk\b))"),
            S(uR"((?:^|(?:yes|yeah|yep|sure|ok|okay|alright|right)[,.!]? )will do)"),
            S(uR"(i'm on it)"),
            S(uR"(i am on it)"),
            S(uR"(leave it (?:with|to) me)"),
            S(uR"(i(?:'d| would) be happy to)"),
            S(uR"(i'm happy to)"),
            S(uR"(i(?:'ve| have)? got (?:it|this))"),
            S(uR"(i can (?:take|do|handle|own|send|share|set|check|look|follow|grab|pick|write|draft|update|fix|put|get|reach|ask|schedule|book|run|prepare|cover|loop|sort))"),
        },
    .acceptance = {S(u"yes"), S(u"yeah"), S(u"yep"), S(u"yup"), S(u"sure"), S(u"ok"), S(u"okay"),
                   S(u"of course"), S(u"absolutely"), S(u"will do"), S(u"no problem"), S(u"definitely"),
                   S(u"can do"), S(u"on it"), S(u"sounds good"), S(u"got it"), S(u"for sure"), S(u"happy to"),
                   S(u"consider it done")},
    .request = {S(uR"((?:can|could|would|will) you)"), S(u"please"), S(u"do you mind")},
    .future = {S(u"will"), S(uR"(\p{L}*'ll)"), S(u"shall"), S(u"going to"), S(u"gonna")},
    .decision = {S(u"decision"), S(uR"(decide[ds]?)"), S(uR"(agreed?)"), S(u"let's"), S(uR"(\p{L}*'ll)"),
                 S(u"we will"), S(uR"((?:go|going) with)"), S(u"settled"), S(u"final"), S(uR"(approved?)"),
                 S(uR"(moves? to)"), S(u"moved to"), S(u"instead"), S(u"keep"), S(u"hold"), S(u"from now on"),
                 S(u"no more"), S(u"so we"), S(u"okay so")},
    .dismissal =
        {
            S(uR"((?:i'll|i will|i'm going to|i am going to|i can|i could|i might) (?:probably|maybe|perhaps|possibly|try|see (?:what|if|how|whether)|be honest|survive|admit|tell you|give you an example|be quick|stop sharing|share (?:my|the) screen))"),
            S(uR"(let me (?:just |quickly |now )?(?:share|pull|play|find|grab|open|show|bring up|read|scroll|switch|mute|unmute|check (?:my|the) (?:screen|audio|mic)))"),
            S(uR"((?:share|sharing) my screen)"),
            S(uR"(one sec(?:ond)?)"),
            S(uR"(bear with me)"),
            S(uR"(hang on)"),
            S(uR"(if i (?:have|get|find) (?:the )?time)"),
            S(uR"(no promises)"),
            S(uR"((?:can|could) (?:you|everyone|everybody|you all|you guys) (?:hear|see) (?:me|us|it|this|that|my|the))"),
            S(uR"((?:i'll|i will|i'm going to|i am going to|i'm gonna) (?:need|have to|be (?:up|there|around|out|back|away|off|on (?:vacation|leave|holiday))))"),
            S(uR"(get to (?:(?:that|this|it|them) )?(?:in a (?:minute|sec|second|moment|bit)|later|next))"),
            S(uR"(if you let me)"),
            S(uR"(let me (?:just )?(?:, ?)?(?:let me )?(?:quickly )?(?:recap|summari[sz]e|go (?:over|through)|run through|wrap up))"),
        },
    };
}

// Words with ø, æ or å often stand in two spellings, such as "gør" and "gor" or "sætter" and
// "saetter", so that either form in the searched text is found. The optional "godt " lets one
// entry take both "jeg kan tage" and "jeg kan godt tage". Promises need "jeg" before or after the
// verb, while the future list holds the bare verb, so "han sender" counts as future but not as a
// promise.
MeetingCommitmentWords danish()
{
    return {
    .commitment =
        {
            S(uR"(jeg (?:vil|skal|tager|ta'r|sender|laver|ordner|fikser|retter|kigger|tjekker|finder|skriver|mailer|ringer|booker|klarer|opdaterer|opretter|forbereder|deler|sætter|saetter|sorger for|sørger for|kan (?:godt )?(?:tage|sende|lave|ordne|kigge|tjekke|skrive)))"),
            S(u"lad mig"),
            S(uR"(det (?:gor|gør|tager|klarer|ordner|fikser) jeg)"),
        },
    .acceptance = {S(u"ja"), S(u"jo"), S(u"jep"), S(u"klart"), S(u"selvfolgelig"), S(u"selvfølgelig"), S(u"fint"),
                   S(u"det kan jeg"), S(u"det gor jeg"), S(u"det gør jeg"), S(u"helt sikkert"),
                   S(u"ingen problem")},
    .request = {S(u"kan du"), S(u"vil du"), S(u"kunne du"), S(u"gider du")},
    .future =
        {
            S(u"vil"),
            S(u"skal"),
            S(u"kommer til at"),
            S(uR"((?:tager|sender|laver|ordner|fikser|retter|kigger|tjekker|finder|skriver|mailer|ringer|booker|klarer|opdaterer|opretter|forbereder|deler|sætter|saetter|sørger for|sorger for))"),
        },
    .decision = {S(uR"(beslu\p{L}*)"), S(uR"(aftal\p{L}*)"), S(uR"(enig\p{L}*)"), S(u"lad os"),
                 S(uR"(vi (?:gor|gør|tager|kører|korer|skubber|flytter|holder))"), S(u"fremover"), S(u"ikke mere"),
                 S(uR"(skubbe\p{L}*)"), S(u"i stedet")},
    .dismissal =
        {
            S(uR"((?:jeg skal|lad mig|jeg vil) (?:lige|bare|lige hurtigt) (?:finde|dele|se|have|hente|abne|åbne|vise))"),
            S(u"maske|måske"),
            S(uR"(hvis jeg (?:har|får|far) tid)"),
        },
    };
}

// One set serves three language codes, so an edit here changes all of them. "det fikser jeg" is
// both an acceptance phrase and a match for the inverted promise pattern. "kommer til a" is the
// folded spelling of "kommer til å".
MeetingCommitmentWords norwegian()
{
    return {
    .commitment =
        {
            S(uR"(jeg (?:skal|vil|tar|fikser|sender|sjekker|ordner|lager|skriver|oppdaterer|ringer|kan ta))"),
            S(u"la meg"),
            S(uR"(det (?:fikser|ordner|tar) jeg)"),
        },
    .acceptance = {S(u"ja"), S(u"jo"), S(u"klart"), S(u"selvfolgelig"), S(u"selvfølgelig"), S(u"greit"),
                   S(u"det fikser jeg"), S(u"okei")},
    .request = {S(u"kan du"), S(u"vil du"), S(u"kunne du")},
    .future = {S(u"vil"), S(u"skal"), S(u"kommer til a"),
               S(uR"((?:tar|sender|lager|fikser|sjekker|ordner|skriver|oppdaterer|ringer))")},
    .decision = {S(uR"(bestem\p{L}*)"), S(uR"(avtal\p{L}*)"), S(uR"(enig\p{L}*)"), S(u"la oss"),
                 S(uR"(vi (?:gjor|kjorer|tar|flytter))"), S(u"heretter"), S(u"i stedet")},
    .dismissal = {S(uR"((?:jeg skal|la meg) (?:bare|lige|liksom) (?:finne|dele|se|hente|apne|åpne|vise))"),
                  S(u"kanskje")},
    };
}

// The entries are spelled without diacritics, as in "lat mig" for "låt mig" and "i stallet" for "i
// stället". They therefore find nothing in a text that has not been folded first. The stem "besl"
// followed by any letters covers "beslut" as well as "beslutat".
MeetingCommitmentWords swedish()
{
    return {
    .commitment = {S(uR"(jag (?:ska|kommer att|tar|fixar|skickar|kollar|ordnar|skriver|uppdaterar|ringer|kan ta))"),
                   S(u"lat mig"), S(uR"(det (?:fixar|tar|ordnar) jag)")},
    .acceptance = {S(u"ja"), S(u"absolut"), S(u"visst"), S(u"sjalvklart"), S(u"inga problem"), S(u"okej"),
                   S(u"det fixar jag")},
    .request = {S(u"kan du"), S(u"skulle du"), S(u"vill du")},
    .future = {S(u"ska"), S(u"kommer att"),
               S(uR"((?:tar|skickar|fixar|kollar|ordnar|skriver|uppdaterar|ringer))")},
    .decision = {S(uR"(besl\p{L}*)"), S(u"overens"), S(uR"(enig\p{L}*)"), S(uR"(vi (?:kor|tar|flyttar))"),
                 S(u"lat oss"), S(u"framover"), S(u"i stallet")},
    .dismissal = {S(uR"((?:jag ska|lat mig) (?:bara|snabbt) (?:hitta|dela|se|hamta|oppna|visa))"), S(u"kanske")},
    };
}

// Umlauts are written as their base letters, "ubernehme" and not "uebernehme", to agree with the
// folded text. Promises are listed in both word orders, "ich mache" and "mache ich", since German
// puts the verb first when something else opens the sentence. The stem "entschie" finds
// "entschied" and "entschieden" but not the infinitive "entscheiden", which has "ei".
MeetingCommitmentWords german()
{
    return {
    .commitment = {S(uR"(ich (?:werde|mache|kummere mich|ubernehme|schicke|sende|klare|kann (?:das )?(?:ubernehmen|machen)))"),
                   S(u"lass mich"), S(uR"((?:das )?(?:mache|ubernehme|klare|erledige) ich)")},
    .acceptance = {S(u"ja"), S(u"klar"), S(u"gerne"), S(u"naturlich"), S(u"kein problem"), S(u"mache ich"),
                   S(u"alles klar"), S(u"sicher"), S(u"geht klar")},
    .request = {S(u"kannst du"), S(u"konnen sie"), S(u"konntest du"), S(u"wurdest du"), S(u"bitte")},
    .future = {S(u"wird"), S(u"werde"), S(u"werden"), S(u"wirst"),
               S(uR"((?:macht|schickt|ubernimmt|kummert sich|klart|erledigt))")},
    .decision = {S(uR"(entschie\p{L}*)"), S(uR"(beschl\p{L}*)"), S(uR"(einig\p{L}*)"), S(uR"(lass(?:t)? uns)"),
                 S(u"machen wir"), S(u"ab jetzt"), S(u"stattdessen"), S(uR"(bleib\p{L}*)")},
    .dismissal = {S(uR"((?:ich (?:muss|werde|will)|lass mich) (?:kurz|mal|eben|schnell) (?:den bildschirm|teilen|suchen|offnen|zeigen))"),
                  S(u"vielleicht"), S(u"wenn ich zeit habe")},
    };
}

// The verb ending separates the lists: "ik stuur" is a promise, while "stuurt", the form used with
// he or she, stands under future. "besluit" has an entry of its own because the stem "beslo",
// meant for forms like "besloten", does not reach it.
MeetingCommitmentWords dutch()
{
    return {
    .commitment = {S(uR"(ik (?:zal|ga|neem|regel|pak|stuur|doe|check))"), S(uR"(laat (?:mij|me))")},
    .acceptance = {S(u"ja"), S(u"prima"), S(u"zeker"), S(u"natuurlijk"), S(u"komt goed"), S(u"geen probleem"),
                   S(u"oke")},
    .request = {S(u"kun je"), S(u"kan je"), S(u"wil je"), S(u"zou je"), S(u"alsjeblieft")},
    .future = {S(u"zal"), S(u"zullen"), S(u"zult"), S(u"ga"), S(u"gaat"), S(u"gaan"),
               S(uR"((?:regelt|stuurt|pakt|neemt))")},
    .decision = {S(uR"(beslo\p{L}*)"), S(u"besluit"), S(u"afgesproken"), S(u"eens"), S(u"laten we"),
                 S(u"voortaan"), S(u"in plaats")},
    .dismissal = {S(uR"((?:ik ga|laat me|laat mij) (?:even|snel) (?:delen|zoeken|openen|laten zien))"),
                  S(u"misschien")},
    };
}

// Future verbs are recognised by ending, with at least one letter before it: "enverrai" matches
// through "rai" and "fera" through "ra", so no list of verbs is needed. "d'accord" stands under
// both acceptance and decision, and "je vais partager" matches a promise and a dismissal at once.
MeetingCommitmentWords french()
{
    return {
    .commitment = {S(uR"(je (?:vais|m'en occupe|m'occupe|ferai|m'en charge|peux m'en occuper|l'envoie|vous l'envoie|te l'envoie|prends))"),
                   S(u"laissez-moi"), S(u"laisse-moi")},
    .acceptance = {S(u"oui"), S(u"d'accord"), S(u"bien sur"), S(u"pas de probleme"), S(u"ca marche"),
                   S(u"entendu"), S(u"volontiers")},
    .request = {S(u"peux-tu"), S(u"pouvez-vous"), S(u"tu peux"), S(u"vous pouvez"), S(uR"(s'il (?:te|vous) plait)")},
    .future = {S(u"vais"), S(u"va"), S(u"allons"), S(u"allez"), S(u"vont"), S(uR"(\p{L}+(?:rai|ra|rons|ront))"),
               S(u"s'en occupe")},
    .decision = {S(uR"(decid\p{L}*)"), S(u"decision"), S(u"d'accord"), S(u"on part sur"), S(u"on garde"),
                 S(u"desormais"), S(u"au lieu")},
    .dismissal = {S(uR"(je (?:vais|peux) (?:partager|vous montrer|ouvrir))"), S(u"peut-etre")},
    };
}

// Accents are dropped, so "hare" stands for "haré", and "si" takes in both "sí" and the plain
// "si". The future endings work on the same folded spelling: "enviaré" is searched as "enviare"
// and matches through "re". "voy a compartir" matches commitment through "voy a" and dismissal
// through the whole phrase.
MeetingCommitmentWords spanish()
{
    return {
    .commitment = {S(uR"((?:yo )?me encargo)"), S(u"lo hago"), S(u"hare"), S(u"voy a"), S(u"dejame"),
                   S(u"puedo encargarme"), S(uR"(te lo (?:envio|mando))")},
    .acceptance = {S(u"si"), S(u"claro"), S(u"vale"), S(u"por supuesto"), S(u"de acuerdo"), S(u"sin problema")},
    .request = {S(u"puedes"), S(u"podrias"), S(u"podria"), S(u"por favor")},
    .future = {S(u"voy a"), S(u"vas a"), S(u"va a"), S(u"vamos a"), S(u"van a"), S(uR"(\p{L}+(?:re|ra|remos|ran))"),
               S(u"se encarga")},
    .decision = {S(uR"(decid\p{L}*)"), S(u"decision"), S(uR"(acordad\p{L}*)"), S(u"de acuerdo"), S(u"vamos con"),
                 S(u"nos quedamos"), S(u"en lugar")},
    .dismissal = {S(uR"((?:voy a|dejame) (?:compartir|mostrar|abrir|buscar))"), S(u"quizas|quiza|tal vez")},
    };
}

} // namespace

// The set is built on the first call, which C++ makes safe when several threads arrive together.
// The reference stays valid until the program's statics are destroyed.
const MeetingCommitmentWords& englishCommitmentWords()
{
    static const MeetingCommitmentWords words = english();
    return words;
}

// Nine codes lead to seven sets. A caller that walks the table meets the Norwegian set three
// times, under "nb", "nn" and "no", through the same pointer.
const QHash<QString, const MeetingCommitmentWords*>& addedCommitmentWordsByCode()
{
    static const MeetingCommitmentWords da = danish();
    static const MeetingCommitmentWords no = norwegian();
    static const MeetingCommitmentWords sv = swedish();
    static const MeetingCommitmentWords de = german();
    static const MeetingCommitmentWords nl = dutch();
    static const MeetingCommitmentWords fr = french();
    static const MeetingCommitmentWords es = spanish();
    // The table stores addresses, so the sets above must stay static; as plain locals they would
    // be gone once the function returned. Being constructed last, the table is also destroyed
    // before the sets it points to.
    static const QHash<QString, const MeetingCommitmentWords*> byCode{
        {S(u"da"), &da}, {S(u"nb"), &no}, {S(u"nn"), &no}, {S(u"no"), &no}, {S(u"sv"), &sv},
        {S(u"de"), &de}, {S(u"nl"), &nl}, {S(u"fr"), &fr}, {S(u"es"), &es},
    };
    return byCode;
}

// The code is compared exactly: "de" finds the German set, while "DE" and "de_DE" give nullptr.
// The caller has to cut and lower-case the locale identifier beforehand. A failed lookup adds
// nothing to the table.
const MeetingCommitmentWords* addedCommitmentWords(const QString& code)
{
    return addedCommitmentWordsByCode().value(code, nullptr);
}

} // namespace korvel

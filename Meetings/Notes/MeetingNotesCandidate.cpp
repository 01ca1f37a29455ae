/*
 * Decides whether an action drafted by the model is backed by the transcript and, if so, builds
 * the candidate from it. The model's line numbers are treated as hints: they are looked up, tested
 * against what the speakers say and replaced or dropped. The quote must then be found, a line that
 * takes the task on is sought, and the lines gathered on the way limit where owner and due text
 * may come from. Those steps depend on their order, because the owner and due text are read from
 * the finished set of lines. An empty result means the action is discarded.
 */
#include "Meetings/Notes/MeetingNotesCandidate.h"

#include "Meetings/Notes/MeetingNotesEvidence.h"
#include "Meetings/Notes/MeetingNotesExplicitValue.h"

#include <algorithm>

namespace korvel::MeetingNotesPipeline {
namespace {

// Counted in tokens around the quote, not in characters or lines.
constexpr qsizetype kAcceptingWindowBefore = 4;
constexpr qsizetype kPromiseWindowBefore = 6;
constexpr qsizetype kDueWindowBefore = 4;
constexpr qsizetype kDueWindowAfter = 8;

// Answers questions about a line and its neighbours. The pointers it returns lead into the line
// map, so they hold only while that map is unchanged.
class Exchange {
public:
    Exchange(const QSet<int>& allowed, const LineMap& lines, const MeetingCommitmentLanguage& language)
        : m_allowed(allowed), m_lines(lines), m_language(language)
    {
    }

    // The line of that number when it is allowed and known.
    const Line* line(int number) const
    {
        if (!m_allowed.contains(number))
            return nullptr;
        const auto found = m_lines.constFind(number);
        return found == m_lines.constEnd() ? nullptr : &*found;
    }

    // Of the next two lines, the first spoken by someone else.
    const Line* reply(const Line& to) const
    {
        for (const int number : {to.number + 1, to.number + 2}) {
            const Line* next = line(number);
            if (next && !sameSpeaker(*next, to))
                return next;
        }
        return nullptr;
    }

    bool commits(const Line& line) const { return m_language.commitment().matches(line.text); }
    bool requests(const Line& line) const { return m_language.request().matches(line.text); }
    bool accepts(const Line& line) const { return m_language.acknowledges(line.text) || commits(line); }

    // The line before `line`, when another speaker asks something in it.
    const Line* requestBefore(const Line& line) const
    {
        const Line* previous = this->line(line.number - 1);
        return previous && !sameSpeaker(*previous, line) && requests(*previous) ? previous : nullptr;
    }

    // Unlike line(), this does not ask whether the number is allowed.
    QString textOf(int number) const
    {
        const auto found = m_lines.constFind(number);
        return found == m_lines.constEnd() ? QString() : found->text;
    }

private:
    const QSet<int>& m_allowed;
    const LineMap& m_lines;
    const MeetingCommitmentLanguage& m_language;
};

// The quote line's tokens from `before` ahead of the quote to `after` past its end.
QString window(const Line& line, IndexRange quote, qsizetype before, qsizetype after)
{
    // Both ends are clamped to the line. With 9 tokens and a quote over 2 to 5, end excluded, a
    // window of 4 before and 8 after becomes 0 to 9.
    const qsizetype count = line.tokens.size();
    const qsizetype lower = std::clamp<qsizetype>(quote.lower - before, 0, count);
    const qsizetype upper = std::clamp<qsizetype>(quote.upper + after, lower, count);
    return line.tokens.mid(lower, upper - lower).join(QLatin1Char(' '));
}

} // namespace

std::optional<Candidate> candidate(const MeetingNotesDraft::Action& action, const QSet<int>& allowed,
                                   const LineMap& lines, const MeetingCommitmentLanguage& language)
{
    const QString task = action.task.trimmed();
    const bool isRequest = action.kind == MeetingActionKind::request;
    if (task.isEmpty() || !(isRequest || action.kind == MeetingActionKind::commitment))
        return std::nullopt;

    const Exchange exchange(allowed, lines, language);
    const Line* cited = exchange.line(action.line);
    const Line* accepted = action.acceptedLine != action.line ? exchange.line(action.acceptedLine) : nullptr;

    // The model's accepting line is kept beside a cited one only if another speaker says it, it
    // accepts, and there was a request or it is itself a promise. A bare "sure" after a plain
    // statement is dropped.
    if (cited && accepted
        && (sameSpeaker(*accepted, *cited) || !exchange.accepts(*accepted)
            || !(exchange.requests(*cited) || exchange.commits(*accepted))))
        accepted = nullptr;

    // Only the first reply by another speaker is tried; if it does not accept, a later yes is not
    // looked for.
    if (isRequest && !accepted && cited && exchange.requests(*cited)) {
        const Line* reply = exchange.reply(*cited);
        if (reply && exchange.accepts(*reply))
            accepted = reply;
    }
    // An unanswered request survives only when the cited line also contains a promise.
    if (isRequest && !accepted && (!cited || !exchange.commits(*cited)))
        return std::nullopt;

    QList<int> citedNumbers;
    if (cited)
        citedNumbers.append(cited->number);
    if (accepted)
        citedNumbers.append(accepted->number);
    const std::optional<Evidence> found = evidence(citedNumbers, action.quote, allowed, lines, true);
    if (!found)
        return std::nullopt;
    const auto quoteEntry = lines.constFind(found->line);
    if (quoteEntry == lines.constEnd())
        return std::nullopt;
    const Line& quoteLine = *quoteEntry;
    const IndexRange quoteTokens = found->tokens;

    QList<int> lineSet = found->lines;
    if (accepted) {
        lineSet.append(accepted->number);
        if (cited)
            lineSet.append(cited->number);
    }

    // The order sets the priority: a promise at the quote itself, then the accepted line, then a
    // cited line that replies to the quote, and last a quote that answers the request before it.
    // The first window ends with the quote, so a promise made later in that line does not count.
    const Line* accepting = nullptr;
    if (language.commitment().matches(window(quoteLine, quoteTokens, kAcceptingWindowBefore, 0))) {
        accepting = &quoteLine;
    } else if (accepted) {
        accepting = accepted;
    } else if (cited && cited->number != quoteLine.number && exchange.reply(quoteLine) == cited
               && exchange.accepts(*cited)) {
        accepting = cited;
        lineSet.append(cited->number);
    } else if (const Line* request = exchange.requestBefore(quoteLine);
               request && exchange.accepts(quoteLine) && exchange.reply(*request) == &quoteLine) {
        accepting = &quoteLine;
        lineSet.append(request->number);
    }
    // A promise that opens with a yes also brings in the request it answers, where the owner or
    // due text may have been said.
    if (accepting == &quoteLine) {
        if (const Line* request = exchange.requestBefore(quoteLine); request && language.acknowledges(quoteLine.text))
            lineSet.append(request->number);
    }
    // Without an accepting line, the quote and the six tokens before it must at least speak of
    // something to be done.
    if (!accepting && !language.promises(window(quoteLine, quoteTokens, kPromiseWindowBefore, 0)))
        return std::nullopt;

    // Sorting comes first because std::unique removes only neighbouring duplicates: 7, 5, 7
    // becomes 5, 7.
    std::sort(lineSet.begin(), lineSet.end());
    lineSet.erase(std::unique(lineSet.begin(), lineSet.end()), lineSet.end());

    QStringList texts;
    for (const int number : lineSet) {
        if (lines.contains(number))
            texts.append(exchange.textOf(number));
    }
    std::optional<QString> owner = explicitValue(action.owner, texts.join(QLatin1Char(' ')));
    if (owner && accepting) {
        // A name heard only on the accepting line is the speaker answering, not the owner.
        const bool elsewhere = std::any_of(lineSet.begin(), lineSet.end(), [&](int number) {
            return number != accepting->number && explicitValue(*owner, exchange.textOf(number));
        });
        if (!elsewhere)
            owner.reset();
    }

    // Lines the evidence already covers keep the segments it chose; the others add the segment of
    // their first part.
    QStringList segmentIDs = found->segmentIDs;
    for (const int number : lineSet) {
        if (found->lines.contains(number))
            continue;
        const auto line = lines.constFind(number);
        if (line != lines.constEnd() && !line->parts.isEmpty() && !segmentIDs.contains(line->parts.first().segmentID))
            segmentIDs.append(line->parts.first().segmentID);
    }

    // The quote's line gives just the words near the quote, so a date far along a long line is not
    // taken for this task. Other lines count in full.
    QStringList context{window(quoteLine, quoteTokens, kDueWindowBefore, kDueWindowAfter)};
    for (const int number : lineSet) {
        if (number != quoteLine.number && lines.contains(number))
            context.append(exchange.textOf(number));
    }
    const std::optional<QString> dueText = explicitValue(action.dueText, context.join(QLatin1Char(' ')));

    Candidate result;
    result.task = task;
    result.owner = owner;
    result.dueText = dueText;
    result.ownerSpeakerID = accepting ? accepting->speakerID : std::nullopt;
    result.segmentIDs = segmentIDs;
    result.lines = lineSet;
    result.line = accepting ? accepting->number : quoteLine.number;
    result.quote = action.quote.trimmed();
    result.quoteLine = quoteLine.number;
    result.quoteTokens = quoteTokens;
    return result;
}

} // namespace korvel::MeetingNotesPipeline

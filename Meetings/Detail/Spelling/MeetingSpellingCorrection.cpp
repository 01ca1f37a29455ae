/*
 * Collects a pair of spellings for a correction: words() gathers candidates from the texts, and
 * the form holds what was chosen or typed. A pair reaches the host only through saved(), which
 * save() emits after the validity check. The remember choice comes from the user defaults while
 * they are set, and from the form's own field otherwise.
 */
#include "Meetings/Detail/Spelling/MeetingSpellingCorrection.h"

#include "Core/Text/WordBreaks.h"
#include "Core/UserDefaults.h"

#include <QSet>

namespace korvel {

namespace MeetingSpellingCorrection {

namespace {
constexpr qsizetype kMaximumWords = 40;

// Only narrows the view and copies nothing. Other white space, such as a line break, is not
// removed and so counts as content.
QStringView trimmedOfSpacesAndTabs(QStringView text)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (!text.isEmpty() && blank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && blank(text.back()))
        text.chop(1);
    return text;
}
} // namespace

QStringList words(const QStringList& texts)
{
    QStringList result;
    QSet<QString> seen;
    for (const QString& text : texts) {
        forEachWord(text, [&](qsizetype start, qsizetype end) {
            // This return leaves only the callback for one word; the remaining words are still
            // visited, but none is added.
            if (result.size() >= kMaximumWords)
                return;
            const QString word = text.sliced(start, end - start);
            // QString::toLower follows Unicode's default case mapping, not the user's locale.
            if (!seen.contains(word.toLower())) {
                seen.insert(word.toLower());
                result.append(word);
            }
        });
    }
    return result;
}

bool isValidPair(const QString& heard, const QString& term)
{
    // Trimming serves the emptiness tests alone; the comparison uses the text as typed, so "anna"
    // and "Anna" form a valid pair.
    return !trimmedOfSpacesAndTabs(heard).isEmpty() && !trimmedOfSpacesAndTabs(term).isEmpty() && heard != term;
}

} // namespace MeetingSpellingCorrection

void MeetingSpellingCorrectionForm::setHeard(const QString& heard)
{
    if (heard == m_heard)
        return;
    m_heard = heard;
    emit pairChanged();
}

void MeetingSpellingCorrectionForm::setTerm(const QString& term)
{
    if (term == m_term)
        return;
    m_term = term;
    emit pairChanged();
}

bool MeetingSpellingCorrectionForm::remember() const
{
    return m_defaults ? m_defaults->boolOr(kMeetingSpellingRememberKey, true) : m_remember;
}

void MeetingSpellingCorrectionForm::setRemember(bool remember)
{
    if (remember == this->remember())
        return;
    // Kept in step with the defaults, so the last choice made here still holds if the defaults
    // object is destroyed and the QPointer becomes null.
    m_remember = remember;
    if (m_defaults)
        m_defaults->setBool(kMeetingSpellingRememberKey, remember);
    emit rememberChanged();
}

UserDefaults* MeetingSpellingCorrectionForm::defaults() const { return m_defaults; }

void MeetingSpellingCorrectionForm::setDefaults(UserDefaults* defaults)
{
    if (defaults == m_defaults)
        return;
    m_defaults = defaults;
    // The source of remember() has changed, so its value may have too; both properties share this
    // signal.
    emit rememberChanged();
}

void MeetingSpellingCorrectionForm::choose(const QString& word)
{
    // With both fields empty, choosing "Corvel" fills both, and the pair stays invalid until one
    // is edited. Choosing another word then replaces only m_heard, so a correction already typed
    // is kept.
    if (m_term.isEmpty())
        m_term = word;
    m_heard = word;
    emit pairChanged();
}

void MeetingSpellingCorrectionForm::save()
{
    if (isValid())
        emit saved(m_heard, m_term, remember());
}

void MeetingSpellingCorrectionForm::reset()
{
    // Clears the spellings only; the remember choice carries over to the next pair.
    m_heard.clear();
    m_term.clear();
    emit pairChanged();
}

} // namespace korvel

#include "moc_MeetingSpellingCorrection.cpp"

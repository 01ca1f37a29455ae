/*
 * Decides when the typed query is put to the ask model as a question and what its answer changes
 * in the window. submit tests the query and then goes through askNow, which needs the search
 * model, the ask model and the store together. openSource leads from a passage of the answer to
 * the calendar and the open hit.
 */
#include "Meetings/Search/Views/MeetingSearchQuestionModel.h"

#include "Meetings/Questions/MeetingAskModel.h"
#include "Meetings/Questions/MeetingPassageSearchHit.h"
#include "Meetings/Questions/MeetingQuestionDetection.h"
#include "Meetings/Search/Views/MeetingSearchViewModel.h"
#include "Meetings/Store/MeetingStore.h"

namespace korvel {

MeetingSearchQuestionModel::MeetingSearchQuestionModel(MeetingSearchViewModel& view) : MeetingSearchViewPart(view) {}

bool MeetingSearchQuestionModel::showsAsk() const
{
    return m_view.searchModel() && !m_view.searchModel()->query().trimmed().isEmpty();
}

bool MeetingSearchQuestionModel::showsAnswer() const
{
    return m_view.ask() && m_view.ask()->state() != MeetingAskModel::State::idle;
}

std::optional<int> MeetingSearchQuestionModel::meetingsFoundByAsking() const
{
    MeetingAskModel* ask = m_view.ask();
    // Hits for the typed text win over the question's meetings. A search with 0 sources still
    // returns a value, which callers tell apart from nullopt.
    if (!ask || ask->state() != MeetingAskModel::State::searched || m_view.filters()->totalHitCount() > 0)
        return std::nullopt;
    return ask->sources()->count();
}

void MeetingSearchQuestionModel::submit()
{
    if (m_view.searchModel() && MeetingQuestionDetection::looksLikeQuestion(m_view.searchModel()->query()))
        askNow();
}

void MeetingSearchQuestionModel::askNow()
{
    if (!m_view.searchModel() || !m_view.ask() || !m_view.store())
        return;
    m_view.ask()->ask(m_view.searchModel()->query(), m_view.store()->list().records(),
                      m_view.store()->processing().localeIdentifier());
}

void MeetingSearchQuestionModel::openSource(int index)
{
    if (!m_view.ask())
        return;
    const std::optional<MeetingQuestionPassage> passage = m_view.ask()->source(index);
    if (!passage)
        return;
    // The month is taken from the date in the view's zone: 23:30 UTC on 31 March is already 1
    // April at UTC+2.
    m_view.calendar()->setMonth(passage->date.toDateTime().toTimeZone(m_view.zone()).date());
    m_view.selection()->open(searchHit(*passage));
}

} // namespace korvel

#include "moc_MeetingSearchQuestionModel.cpp"

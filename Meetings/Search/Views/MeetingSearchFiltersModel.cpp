/*
 * Turns the search model's query, scope, topic, person and counts into values for QML, and turns
 * the user's choices back into calls on that model. No copy of this state is kept here: the
 * getters ask the view for its search model each time and fall back to 0, false or a neutral text
 * when there is none. The menus put the no-selection text at row 0, so their options and choose
 * methods share an offset of one. The count texts also depend on the question part, which in turn
 * reads totalHitCount.
 */
#include "Meetings/Search/Views/MeetingSearchFiltersModel.h"

#include "Core/Text/DrawnText.h"
#include "Meetings/Search/Views/MeetingSearchViewModel.h"
#include "Meetings/Store/MeetingStore.h"

namespace korvel {

MeetingSearchFiltersModel::MeetingSearchFiltersModel(MeetingSearchViewModel& view) : MeetingSearchViewPart(view) {}

// Field, counts and error.

bool MeetingSearchFiltersModel::showsSearchProgress() const
{
    // An empty or absent store keeps the progress hidden even while the model is searching.
    return m_view.searchModel() && m_view.searchModel()->isSearching() && m_view.store()
        && !m_view.store()->list().records().isEmpty();
}

bool MeetingSearchFiltersModel::showsClear() const
{
    // The query is not trimmed, so a field holding just spaces can still be cleared, while
    // showsAsk treats it as empty.
    return m_view.searchModel() && !m_view.searchModel()->query().isEmpty();
}

int MeetingSearchFiltersModel::meetingCount() const
{
    return m_view.searchModel() ? int(m_view.searchModel()->allResponse().matchingMeetingDates.size()) : 0;
}

int MeetingSearchFiltersModel::totalHitCount() const
{
    return m_view.searchModel() ? m_view.searchModel()->allResponse().totalHitCount : 0;
}

QString MeetingSearchFiltersModel::meetingCountText() const
{
    // A question's result takes the place of the typed text's count when it has a value, and 0
    // counts as a value: an empty optional is what falls back to meetingCount().
    return meetingSearchMeetingCountText(m_view.question()->meetingsFoundByAsking().value_or(meetingCount()));
}

QString MeetingSearchFiltersModel::hitCountText() const
{
    return meetingSearchHitCountText(m_view.searchModel() ? m_view.searchModel()->query() : QString(), totalHitCount());
}

bool MeetingSearchFiltersModel::showsHitCount() const
{
    const MeetingSearchModel* model = m_view.searchModel();
    // The last condition tests presence, so a question that found 0 meetings hides the hit count
    // too.
    return model && meetingSearchShowsHitCount(model->query(), model->scope())
        && !m_view.question()->meetingsFoundByAsking();
}

QString MeetingSearchFiltersModel::errorMessage() const
{
    return m_view.store() ? m_view.store()->recording().errorMessage().value_or(QString()) : QString();
}

int MeetingSearchFiltersModel::scopeIndex() const
{
    // The enum's value doubles as the segment's row, so the scopes must count up from 0 in the
    // order of allCases, which chooseScope indexes.
    return m_view.searchModel() ? int(m_view.searchModel()->scope()) : 0;
}

// Menus.

QString MeetingSearchFiltersModel::topicLabel() const
{
    return hasTopic() ? drawnText(*m_view.searchModel()->category()) : meetingSearchViewText("All topics");
}

bool MeetingSearchFiltersModel::hasTopic() const
{
    return m_view.searchModel() && m_view.searchModel()->category().has_value();
}

bool MeetingSearchFiltersModel::topicEnabled() const
{
    // A chosen topic keeps the menu enabled even when the list of topics is empty, so that the
    // choice can still be undone.
    return m_view.searchModel() && (!m_view.searchModel()->categories().isEmpty() || hasTopic());
}

QString MeetingSearchFiltersModel::topicHelp() const
{
    return m_view.searchModel() && !m_view.searchModel()->categories().isEmpty()
        ? meetingSearchViewText("Filter meetings by topic")
        : meetingSearchViewText("Add topics in a meeting to organize projects, clients, or subjects.");
}

QStringList MeetingSearchFiltersModel::topicOptions() const
{
    return QStringList{meetingSearchViewText("All topics")}
        + (m_view.searchModel() ? drawnTexts(m_view.searchModel()->categories()) : QStringList());
}

QString MeetingSearchFiltersModel::personLabel() const
{
    return hasPerson() ? drawnText(*m_view.searchModel()->person())
                       : meetingSearchViewText("Everyone", "Meeting search filter: meetings with anyone");
}

bool MeetingSearchFiltersModel::hasPerson() const
{
    return m_view.searchModel() && m_view.searchModel()->person().has_value();
}

bool MeetingSearchFiltersModel::personEnabled() const
{
    return m_view.searchModel() && (!m_view.searchModel()->people().isEmpty() || hasPerson());
}

QString MeetingSearchFiltersModel::personHelp() const
{
    return m_view.searchModel() && !m_view.searchModel()->people().isEmpty()
        ? meetingSearchViewText("Show meetings with one person, and what they said and took on")
        : meetingSearchViewText("Name speakers or record calendar meetings to filter by person.");
}

QStringList MeetingSearchFiltersModel::personOptions() const
{
    return QStringList{meetingSearchViewText("Everyone", "Meeting search filter: meetings with anyone")}
        + (m_view.searchModel() ? drawnTexts(m_view.searchModel()->people()) : QStringList());
}

// Actions.

void MeetingSearchFiltersModel::clearQuery()
{
    if (MeetingSearchModel* model = m_view.searchModel())
        model->setQuery(QString());
    m_view.requestSearchFocus();
}

void MeetingSearchFiltersModel::dismissError()
{
    if (m_view.store())
        m_view.store()->recording().setErrorMessage(std::nullopt);
}

void MeetingSearchFiltersModel::chooseScope(int index)
{
    const auto cases = allCases<MeetingSearchScope>();
    // An index out of range leaves the scope as it is, unlike the menus, where it clears the
    // filter.
    if (m_view.searchModel() && index >= 0 && index < int(cases.size()))
        m_view.searchModel()->setScope(cases[std::size_t(index)]);
}

int MeetingSearchFiltersModel::moveScope(int step)
{
    // Without a search model the move starts from 0 and sets nothing, yet the computed index is
    // still returned.
    const int index = meetingSearchMovedIndex(scopeIndex(), step, int(allCases<MeetingSearchScope>().size()));
    chooseScope(index);
    return index;
}

void MeetingSearchFiltersModel::chooseTopic(int index)
{
    MeetingSearchModel* model = m_view.searchModel();
    if (!model)
        return;
    const QStringList& options = model->categories();
    // Row 0 is the no-selection text, so row n stands for options[n - 1]. With two topics, index 2
    // picks options[1], and 0, -1 or 3 clear the filter.
    model->setCategory(index >= 1 && index <= options.size() ? std::optional(options[index - 1]) : std::nullopt);
}

void MeetingSearchFiltersModel::choosePerson(int index)
{
    MeetingSearchModel* model = m_view.searchModel();
    if (!model)
        return;
    const QStringList& options = model->people();
    model->setPerson(index >= 1 && index <= options.size() ? std::optional(options[index - 1]) : std::nullopt);
}

void MeetingSearchFiltersModel::showAllMeetings()
{
    if (MeetingSearchModel* model = m_view.searchModel()) {
        model->setQuery(QString());
        model->setCategory(std::nullopt);
        model->setPerson(std::nullopt);
        model->setSelectedDate(std::nullopt);
        model->setScope(MeetingSearchScope::all);
    }
    // Stands outside the check, so the focus is requested even when there is no model to reset.
    m_view.requestSearchFocus();
}

} // namespace korvel

#include "moc_MeetingSearchFiltersModel.cpp"

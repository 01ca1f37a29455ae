/*
 * Fills the scope row's list once, in the constructor, with one map per search scope; nothing here
 * changes the rows afterwards.
 */
#include "Meetings/Search/Views/MeetingSearchScopesModel.h"

#include "Meetings/Search/Views/MeetingSearchViewRules.h"

namespace korvel {

MeetingSearchScopesModel::MeetingSearchScopesModel(QObject* parent)
    : KeyedMapListModel("name", {"name", "title", "symbol"}, parent)
{
    std::vector<QVariantMap> scopes;
    // The order of allCases becomes the row order, which scopeIndex and chooseScope count on.
    for (MeetingSearchScope scope : allCases<MeetingSearchScope>())
        scopes.push_back({{QStringLiteral("name"), rawString(scope)},
                          {QStringLiteral("title"), meetingSearchScopeTitle(scope)},
                          {QStringLiteral("symbol"), meetingSearchScopeSymbol(scope)}});
    setRows(std::move(scopes));
}

} // namespace korvel

#include "moc_MeetingSearchScopesModel.cpp"

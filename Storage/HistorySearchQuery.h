#pragma once
// How a search typed by the user becomes a parameter of the history database's queries.
// The results are always bound as parameters, never spliced into SQL.

#include <QString>
#include <QStringList>
#include <QStringView>

namespace korvel {

// The query with whitespace and newlines trimmed from both ends.
QString trimmedHistoryQuery(const QString& query);

// True when `text` holds a letter, a mark or a digit: something the full-text index holds.
bool containsIndexableText(QStringView text);

// An FTS5 query that finds texts holding a word beginning with each whitespace-separated
// piece of `query` that has indexable text: `foo ba"r` gives `"foo"* AND "ba""r"*`.
// Empty when no piece has indexable text.
QString fullTextQuery(const QString& query);

// A LIKE pattern (escape character "\") that finds `query` anywhere in a text.
QString likePattern(const QString& query);

} // namespace korvel

// The full-text searches return exactly the rows, in exactly the order, of the plain query
// that ranks every match: best bm25 first, equal scores newest first, then the limit.

#include "Core/Uuid.h"
#include "Storage/HistorySearchQuery.h"
#include "tests/Storage/HistoryTestSupport.h"

#include <algorithm>
#include <climits>

using namespace korvel;
using namespace korvel::test;

namespace {

// Seeded texts over a few words, the first ones most frequent; short texts repeat, so many
// rows share a score.
class SearchOrderTexts {
public:
    QString next(int minimumWords, int maximumWords)
    {
        static const QStringList words{u"alpha"_qs, u"beta"_qs, u"almond"_qs, u"gamma"_qs, u"alpine"_qs,
                                       u"delta"_qs, u"omega"_qs, u"zeta"_qs};
        const int count = minimumWords + int(draw() % uint32_t(maximumWords - minimumWords + 1));
        QStringList picked;
        for (int i = 0; i < count; ++i)
            picked.append(words[qsizetype(std::min(draw(), draw()) % uint32_t(words.size()))]);
        return picked.join(QLatin1Char(' '));
    }

private:
    uint32_t draw()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }
    uint32_t m_state = 11;
};

QString searchOrderUuid(int n)
{
    return QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
}

} // namespace

TEST_F(HistoryDatabaseTest, ClipboardSearchKeepsTheOrderOfRankingEveryMatch)
{
    SearchOrderTexts texts;
    QList<qint64> ids;
    for (int i = 0; i < 300; ++i) {
        addText(texts.next(1, 5), QString::number(i));
        ids.append(raw().value(QStringLiteral("SELECT max(id) FROM clipboard_entries")).toLongLong());
    }
    // Dates out of insertion order, and favourites among the rows.
    for (int i = 0; i < ids.size(); i += 7) {
        clock.advance(seconds(1));
        database().touchClipboardEntry(ids[i]);
    }
    for (int i = 0; i < ids.size(); i += 5)
        database().setClipboardFavourite(ids[i], true);

    const auto reference = [&](const QString& query, bool favouritesOnly, int limit) {
        return raw().column(
            QStringLiteral("SELECT entry.id FROM clipboard_entries_fts\n"
                           "JOIN clipboard_entries AS entry ON entry.id = clipboard_entries_fts.rowid\n"
                           "WHERE clipboard_entries_fts MATCH %1 AND %2\n"
                           "ORDER BY bm25(clipboard_entries_fts), entry.created_at DESC LIMIT %3")
                .arg(sqlText(fullTextQuery(query)), favouritesOnly ? u"entry.is_favourite = 1"_qs : u"1"_qs)
                .arg(limit));
    };
    // The cut of the first page falls inside a run of equal scores, so the newest-first
    // order among them decides which rows are kept.
    const QStringList scoresAtTheCut = raw().column(
        QStringLiteral("SELECT bm25(clipboard_entries_fts) FROM clipboard_entries_fts WHERE clipboard_entries_fts "
                       "MATCH %1 ORDER BY bm25(clipboard_entries_fts) LIMIT 2 OFFSET 9")
            .arg(sqlText(fullTextQuery(u"alpha"_qs))));
    ASSERT_EQ(scoresAtTheCut.size(), 2);
    ASSERT_EQ(scoresAtTheCut[0], scoresAtTheCut[1]);

    const QString queries[] = {u"alpha"_qs, u"al"_qs, u"a"_qs, u"zeta"_qs, u"al be"_qs, u"OMEGA gam"_qs, u"nothing"_qs};
    const int limits[] = {1, 3, 10, 51, 1000};
    for (const QString& query : queries) {
        for (const bool favouritesOnly : {false, true}) {
            for (const int limit : limits) {
                QStringList found;
                for (const auto& entry : database().clipboardEntries(query, favouritesOnly, limit))
                    found.append(QString::number(entry.id));
                EXPECT_EQ(found, reference(query, favouritesOnly, limit))
                    << query.toStdString() << (favouritesOnly ? " favourites" : "") << " limit " << limit;
            }
        }
    }
}

TEST_F(HistoryDatabaseTest, TranscriptSearchKeepsTheOrderOfRankingEveryMatch)
{
    SearchOrderTexts texts;
    QString text;
    for (int i = 0; i < 60; ++i) {
        // Every third transcript repeats the one before it: the same score, another date.
        if (i % 3 != 2)
            text = texts.next(5, 30);
        database().upsertTranscript(QUuid(searchOrderUuid(i)),
                                    QUrl::fromLocalFile(QStringLiteral("/r/%1.m4a").arg(i)),
                                    ReferenceDate{double((i * 37) % 60) * 100}, 10, text);
    }

    const QString queries[] = {u"alpha"_qs, u"al"_qs, u"zeta"_qs, u"al be"_qs, u"nothing"_qs};
    const int limits[] = {1, 5, 20, INT_MAX};
    for (const QString& query : queries) {
        for (const int limit : limits) {
            QStringList found;
            for (const auto& result : database().searchTranscripts(query, limit))
                found.append(uuidString(result.recordingID));
            const QStringList expected = raw().column(
                QStringLiteral("SELECT transcript.recording_id FROM transcripts_fts\n"
                               "JOIN transcripts AS transcript ON transcript.id = transcripts_fts.rowid\n"
                               "WHERE transcripts_fts MATCH %1\n"
                               "ORDER BY bm25(transcripts_fts), transcript.recorded_at DESC LIMIT %2")
                    .arg(sqlText(fullTextQuery(query)))
                    .arg(limit));
            EXPECT_EQ(found, expected) << query.toStdString() << " limit " << limit;
        }
    }

    // Inside a transaction of the caller's, the search sees its rows.
    database().inTransaction([&] {
        database().upsertTranscript(QUuid(searchOrderUuid(99)), QUrl::fromLocalFile(u"/r/99.m4a"_qs),
                                    ReferenceDate{1}, 10, u"zetaword"_qs);
        EXPECT_EQ(database().searchTranscripts(u"zetaw"_qs, INT_MAX).size(), 1u);
    });
}

#pragma once
// Generated prose for the storage benchmarks, seeded: 10,000 made-up words drawn with
// Zipf's law (the word of rank r about 1/r as often as the first), as in natural text,
// a few of them accented.

#include <QString>
#include <QStringList>

#include <random>
#include <vector>

namespace korvel::bench {

constexpr int kVocabularySize = 10000;

// Words by rank: 0 is the most frequent.
inline const QStringList& vocabulary()
{
    static const QStringList words = [] {
        const QStringList syllables{u"ka"_qs, u"lo"_qs, u"mi"_qs, u"ne"_qs, u"ru"_qs, u"sa"_qs, u"te"_qs, u"vo"_qs,
                                    u"bi"_qs, u"da"_qs, u"fu"_qs, u"ge"_qs, u"hä"_qs, u"jo"_qs, u"pé"_qs, u"ßa"_qs};
        std::mt19937 random(3);
        std::uniform_int_distribution<qsizetype> pick(0, syllables.size() - 1);
        QStringList list;
        for (int rank = 0; rank < kVocabularySize; ++rank) {
            // Frequent words are short, as in natural text.
            const int count = rank < 20 ? 1 : rank < 1000 ? 2 : 3;
            QString word;
            for (int i = 0; i < count; ++i)
                word += syllables[pick(random)];
            list.append(word + (rank >= 1000 ? QString::number(rank % 97) : QString()));
        }
        return list;
    }();
    return words;
}

inline QString prose(std::mt19937& random, int count)
{
    static std::discrete_distribution<int> rank = [] {
        std::vector<double> weights(kVocabularySize);
        for (int r = 0; r < kVocabularySize; ++r)
            weights[size_t(r)] = 1.0 / (r + 1);
        return std::discrete_distribution<int>(weights.begin(), weights.end());
    }();
    QStringList picked;
    for (int i = 0; i < count; ++i)
        picked.append(vocabulary()[rank(random)]);
    return picked.join(QLatin1Char(' '));
}

} // namespace korvel::bench

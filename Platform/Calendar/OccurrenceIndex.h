#pragma once
// Occurrences sorted by start, for finding the ones that overlap a window without looking at
// the others: a window's query costs a search and its matches, however many there are.

#include <algorithm>
#include <vector>

namespace korvel {

struct OccurrenceWindow {
    double start = 0;
    double end = 0;
    // Overlapping, or lasting no time and starting inside.
    bool overlaps(double from, double to) const { return from < end && (to > start || (from == to && from >= start)); }
};

template <typename Payload>
class OccurrenceIndex {
public:
    struct Entry {
        double start = 0;
        double end = 0;
        Payload payload;
    };

    void add(double start, double end, Payload payload)
    {
        Entry entry{start, std::max(start, end), std::move(payload)};
        (entry.end - entry.start <= kShortLength ? m_short : m_long).push_back(std::move(entry));
    }

    // Sorts once all entries are in; entries of one start keep the order they were added in.
    void finish()
    {
        const auto byStart = [](const Entry& a, const Entry& b) { return a.start < b.start; };
        std::stable_sort(m_short.begin(), m_short.end(), byStart);
        std::stable_sort(m_long.begin(), m_long.end(), byStart);
    }

    // Calls `found(entry)` for every entry overlapping the window, by start. Needs finish().
    template <typename F>
    void forEachOverlapping(const OccurrenceWindow& window, F found) const
    {
        const auto startsBefore = [](const Entry& entry, double seconds) { return entry.start < seconds; };
        auto next = std::lower_bound(m_short.begin(), m_short.end(), window.start - kShortLength, startsBefore);
        auto longNext = m_long.begin();
        const auto take = [&](const Entry& entry) {
            if (window.overlaps(entry.start, entry.end))
                found(entry);
        };
        for (; next != m_short.end() && next->start < window.end; ++next) {
            for (; longNext != m_long.end() && longNext->start < next->start; ++longNext)
                take(*longNext);
            take(*next);
        }
        for (; longNext != m_long.end() && longNext->start < window.end; ++longNext)
            take(*longNext);
    }

    std::size_t size() const { return m_short.size() + m_long.size(); }

private:
    // Entries up to this long are found by searching; longer ones, rare, are all looked at.
    static constexpr double kShortLength = 2 * 86400.0;

    std::vector<Entry> m_short;
    std::vector<Entry> m_long;
};

} // namespace korvel

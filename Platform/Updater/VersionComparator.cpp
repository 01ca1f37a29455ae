/*
 * Orders two version strings by cutting each into runs and comparing the runs pairwise from the
 * left. The first pair that differs decides; when all shared pairs are equal, the kind of the
 * longer version's next run does. Digits are compared as text and not parsed into an integer, so
 * no number can overflow.
 */
#include "Platform/Updater/VersionComparator.h"

#include <QStringView>

#include <vector>

namespace korvel {

namespace {

struct Run {
    bool digits = false;
    QStringView text;
};

// The runs are views into `version`, which must outlive them. "1.2b" gives 1, 2 and b.
std::vector<Run> runs(const QString& version)
{
    std::vector<Run> out;
    qsizetype start = -1;
    bool digits = false;
    // A start of -1 means no run is open, so separators in a row or at either end add no empty
    // run.
    const auto flush = [&](qsizetype end) {
        if (start >= 0)
            out.push_back({digits, QStringView(version).mid(start, end - start)});
        start = -1;
    };
    for (qsizetype i = 0; i < version.size(); ++i) {
        const QChar c = version.at(i);
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const bool letter = !digit && c.isLetter();
        if (!digit && !letter) {
            flush(i);
            continue;
        }
        if (start >= 0 && digit != digits)
            flush(i);
        if (start < 0) {
            start = i;
            digits = digit;
        }
    }
    flush(version.size());
    return out;
}

std::strong_ordering compareNumbers(QStringView left, QStringView right)
{
    const auto trimmed = [](QStringView text) {
        qsizetype zeros = 0;
        // Stops before the last digit, so "000" becomes "0" and not an empty text.
        while (zeros < text.size() - 1 && text.at(zeros) == QLatin1Char('0'))
            ++zeros;
        return text.mid(zeros);
    };
    left = trimmed(left);
    right = trimmed(right);
    // Without leading zeros the longer number is the larger: "10" beats "9" by two digits to one.
    if (left.size() != right.size())
        return left.size() <=> right.size();
    return left.compare(right) <=> 0;
}

} // namespace

std::strong_ordering compareVersions(const QString& left, const QString& right)
{
    const std::vector<Run> a = runs(left);
    const std::vector<Run> b = runs(right);
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (a[i].digits != b[i].digits)
            return a[i].digits ? std::strong_ordering::greater : std::strong_ordering::less;
        const std::strong_ordering order =
            a[i].digits ? compareNumbers(a[i].text, b[i].text) : (a[i].text.compare(b[i].text) <=> 0);
        if (order != 0)
            return order;
    }
    if (a.size() == b.size())
        return std::strong_ordering::equal;
    if (a.size() > b.size())
        return a[common].digits ? std::strong_ordering::greater : std::strong_ordering::less;
    return b[common].digits ? std::strong_ordering::less : std::strong_ordering::greater;
}

} // namespace korvel

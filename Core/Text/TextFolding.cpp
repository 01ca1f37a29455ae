#include "Core/Text/TextFolding.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <array>

namespace korvel {
namespace {

// `text` with every code point that `replaces` picks swapped for `replacement(code)`; the
// text itself, unchanged and uncopied, when none is picked.
template <typename Replaces, typename Replacement>
QString replacingCodePoints(const QString& text, Replaces replaces, Replacement replacement)
{
    QString out;
    qsizetype copied = 0; // units of `text` already in `out`
    bool changed = false;
    for (qsizetype i = 0; i < text.size();) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const char32_t code = pair ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : char32_t(text.at(i).unicode());
        const qsizetype length = pair ? 2 : 1;
        if (replaces(code)) {
            if (!changed)
                out.reserve(text.size());
            changed = true;
            out.append(QStringView(text).mid(copied, i - copied));
            out.append(replacement(code));
            copied = i + length;
        }
        i += length;
    }
    if (!changed)
        return text;
    out.append(QStringView(text).mid(copied));
    return out;
}

QString widthFolded(const QString& text)
{
    return replacingCodePoints(
        text,
        [](char32_t code) {
            const auto tag = QChar::decompositionTag(code);
            return tag == QChar::Wide || tag == QChar::Narrow;
        },
        [](char32_t code) { return QChar::decomposition(code); });
}

QString withoutCombiningMarks(const QString& text)
{
    return replacingCodePoints(
        text.normalized(QString::NormalizationForm_D),
        [](char32_t code) { return QChar::category(code) == QChar::Mark_NonSpacing; },
        [](char32_t) { return QString(); });
}

// ASCII text has no width forms, marks or compositions; only its case folds.
bool isAscii(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

QString asciiFolded(const QString& text, TextFolds folds)
{
    if (!folds.testFlag(TextFold::Case))
        return text;
    QString out = text;
    for (QChar& c : out)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return out;
}

} // namespace

QString caseFolded(const QString& text)
{
    if (text.isEmpty())
        return text;
    const auto* source = reinterpret_cast<const UChar*>(text.utf16());
    const auto sourceLength = int32_t(text.size());
    QString out(text.size() * 3 + 8, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = u_strFoldCase(reinterpret_cast<UChar*>(out.data()), int32_t(out.size()), source,
                                         sourceLength, U_FOLD_CASE_DEFAULT, &status);
    if (U_FAILURE(status))
        return text.toCaseFolded();
    out.truncate(length);
    return out;
}

namespace {

QString generallyFolded(const QString& text, TextFolds folds)
{
    QString out = text;
    // Width first, so that half-width voicing marks become combining marks before they are dropped.
    if (folds.testFlag(TextFold::Width))
        out = widthFolded(out);
    if (folds.testFlag(TextFold::Diacritics))
        out = withoutCombiningMarks(out);
    if (folds.testFlag(TextFold::Case))
        out = caseFolded(out);
    return out.normalized(QString::NormalizationForm_C);
}

// Text below U+0100 folds one character at a time: no such character is a combining mark,
// has a width form or folds to one, so each folds alike alone and in any text.
bool isLatin1(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x100; });
}

QString latin1FoldedCaseAndDiacritics(const QString& text)
{
    static const std::array<QString, 0x100> folds = [] {
        std::array<QString, 0x100> table;
        for (char16_t c = 0; c < 0x100; ++c)
            table[c] = generallyFolded(QString(QChar(c)), kCaseAndDiacritics);
        return table;
    }();
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        out.append(folds[c.unicode()]);
    return out;
}

} // namespace

QString foldedText(const QString& text, TextFolds folds)
{
    if (isAscii(text))
        return asciiFolded(text, folds);
    if (folds.testFlags(kCaseAndDiacritics) && isLatin1(text))
        return latin1FoldedCaseAndDiacritics(text);
    return generallyFolded(text, folds);
}

bool equalIgnoringCaseAndDiacritics(const QString& a, const QString& b)
{
    return foldedCaseAndDiacritics(a) == foldedCaseAndDiacritics(b);
}

} // namespace korvel

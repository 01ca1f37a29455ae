/*
 * Walks ICU's word boundaries and reports the segments that are words; an empty text or a failed
 * ubrk_open reports none.
 */
#include "Core/Text/WordBreaks.h"

#include <unicode/ubrk.h>

#include <memory>

namespace korvel {

namespace {

static_assert(sizeof(UChar) == sizeof(char16_t));

struct BreakIteratorCloser {
    void operator()(UBreakIterator* iterator) const { ubrk_close(iterator); }
};

} // namespace

void forEachWord(QStringView text, const std::function<void(qsizetype start, qsizetype end)>& visit)
{
    if (text.isEmpty())
        return;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UBreakIterator, BreakIteratorCloser> iterator(
        ubrk_open(UBRK_WORD, "", reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()), &status));
    if (U_FAILURE(status))
        return;
    int32_t start = ubrk_first(iterator.get());
    for (int32_t end = ubrk_next(iterator.get()); end != UBRK_DONE; end = ubrk_next(iterator.get())) {
        // The status describes the segment that ends here; values below the limit mark spaces and
        // punctuation. "Hi, you" breaks at 2, 3, 4 and 7, and visits (0, 2) and (4, 7).
        if (ubrk_getRuleStatus(iterator.get()) >= UBRK_WORD_NONE_LIMIT)
            visit(qsizetype(start), qsizetype(end));
        start = end;
    }
}

} // namespace korvel

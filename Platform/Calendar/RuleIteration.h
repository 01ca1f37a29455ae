#pragma once
// One recurrence rule iterated from near a given time instead of from its first start, giving
// there the starts that libical's iteration from the first start gives, COUNT included.
//
// libical steps a rule on local date and time fields, so every skip is counted in those fields:
// - a rule with no BY parts, finer than a month, is a lattice of starts: the skip is arithmetic,
//   and a COUNT is lowered by the starts skipped;
// - a rule finer than a day with BY parts begins afresh at the first of its steps whose starts
//   all lie before the target (its BY lists at their first values, as the first start's
//   iteration has them there); with a COUNT, the starts skipped are counted over one period of
//   the rule's pattern (a day, or a week with plain weekdays) and multiplied;
// - a rule of a day or longer without COUNT begins at the target through libical's own
//   set_start;
// - anything else (COUNT with month or year parts, weekday positions, BYSETPOS, out-of-order
//   lists, an all-day first start on a rule finer than a day) is walked from the first start,
//   which the caller bounds.

#include <libical/ical.h>

namespace korvel::ical {

class RuleIteration {
public:
    // Starts of `rule` from `firstStart` on; every one at or after `target` (a time in the first
    // start's zone, or floating like it), and possibly some before it.
    RuleIteration(const icalrecurrencetype& rule, const icaltimetype& firstStart, const icaltimetype& target);
    ~RuleIteration();
    RuleIteration(const RuleIteration&) = delete;
    RuleIteration& operator=(const RuleIteration&) = delete;

    // The next start, in the first start's zone; a null time after the last.
    icaltimetype next();

    // Starts counted over one period of a rule's pattern at most; a longer period is walked.
    static constexpr int kMaxPeriodStarts = 20000;

private:
    void begin(const icalrecurrencetype& rule, const icaltimetype& firstStart, const icaltimetype& target);

    icalrecur_iterator* m_iterator = nullptr;
};

} // namespace korvel::ical

#pragma once
// The English commitment language the notes tests read their lines with.

#include "Meetings/Notes/MeetingCommitmentLanguage.h"

namespace korvel::test {

inline const MeetingCommitmentLanguage english(u"en_US"_qs);

} // namespace korvel::test

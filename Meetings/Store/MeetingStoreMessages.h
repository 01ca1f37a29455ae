#pragma once
// The meeting store's user-facing texts and how it words a failure.

#include <QString>

#include <exception>

namespace korvel {

// `text` translated in the "MeetingStore" context.
QString meetingStoreText(const char* text);
// The failure's sentence; "The operation was cancelled." for a cancellation.
QString describeMeetingStoreError(std::exception_ptr error);

} // namespace korvel

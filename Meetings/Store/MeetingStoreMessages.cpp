/*
 * Translates the store's texts and turns a caught exception into a sentence for the user.
 */
#include "Meetings/Store/MeetingStoreMessages.h"

#include "Core/Cancellation.h"
#include "Core/KorvelError.h"

#include <QCoreApplication>

namespace korvel {

QString meetingStoreText(const char* text) { return QCoreApplication::translate("MeetingStore", text); }

QString describeMeetingStoreError(std::exception_ptr error)
{
    // Tested first, so a cancellation never gets the wording messageOf() would choose.
    if (isCancellation(error))
        return meetingStoreText("The operation was cancelled.");
    return messageOf(error, meetingStoreText("An unknown error occurred."));
}

} // namespace korvel

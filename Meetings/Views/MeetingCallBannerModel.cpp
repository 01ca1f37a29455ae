/*
 * Words the store's current call offer for the banner and passes the user's answer on to the
 * store's call watch.
 */
#include "Meetings/Views/MeetingCallBannerModel.h"

#include "Meetings/Views/MeetingListRules.h"

namespace korvel {

QString MeetingCallBannerModel::message() const
{
    // hasOffer() also checks the store, so both dereferences here are covered.
    return hasOffer() ? meetingCallMessage(store()->callWatch().callOffer()->appName) : QString();
}

QString MeetingCallBannerModel::recordLabel() const
{
    return hasOffer() ? meetingCallRecordLabel(store()->callWatch().callOffer()->appName) : QString();
}

void MeetingCallBannerModel::record()
{
    if (store())
        store()->callWatch().recordDetectedCall();
}

void MeetingCallBannerModel::dismiss()
{
    if (store())
        store()->callWatch().dismissCallOffer();
}

} // namespace korvel

#include "moc_MeetingCallBannerModel.cpp"

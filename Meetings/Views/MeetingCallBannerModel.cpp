#include "Meetings/Views/MeetingCallBannerModel.h"

#include "Meetings/Views/MeetingListRules.h"

namespace korvel {

QString MeetingCallBannerModel::message() const
{
    return hasOffer() ? meetingCallMessage(store()->recording().callOffer()->appName) : QString();
}

QString MeetingCallBannerModel::recordLabel() const
{
    return hasOffer() ? meetingCallRecordLabel(store()->recording().callOffer()->appName) : QString();
}

void MeetingCallBannerModel::record()
{
    if (store())
        store()->recording().recordDetectedCall();
}

void MeetingCallBannerModel::dismiss()
{
    if (store())
        store()->recording().dismissCallOffer();
}

} // namespace korvel

#include "moc_MeetingCallBannerModel.cpp"

#include "Meetings/Views/MeetingCallBannerModel.h"

#include "Meetings/Views/MeetingListRules.h"

namespace korvel {

QString MeetingCallBannerModel::message() const
{
    return hasOffer() ? meetingCallMessage(store()->callOffer()->appName) : QString();
}

QString MeetingCallBannerModel::recordLabel() const
{
    return hasOffer() ? meetingCallRecordLabel(store()->callOffer()->appName) : QString();
}

void MeetingCallBannerModel::record()
{
    if (store())
        store()->recordDetectedCall();
}

void MeetingCallBannerModel::dismiss()
{
    if (store())
        store()->dismissCallOffer();
}

} // namespace korvel

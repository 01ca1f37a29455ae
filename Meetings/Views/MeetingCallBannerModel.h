#pragma once
// The call banner's model (`MeetingCallBannerModel`): the store's current call offer and the
// two answers, which act on the store's offer at the time they are chosen.

#include "Meetings/Views/MeetingListRules.h"
#include "Meetings/Views/MeetingStoreView.h"

namespace korvel {

class MeetingCallBannerModel : public MeetingStoreView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasOffer READ hasOffer NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString recordLabel READ recordLabel NOTIFY changed)
    Q_PROPERTY(bool canRecord READ canRecord NOTIFY changed)
public:
    using MeetingStoreView::MeetingStoreView;

    bool hasOffer() const { return store() && store()->callWatch().callOffer().has_value(); }
    QString message() const;
    QString recordLabel() const;
    bool canRecord() const { return store() && !store()->recording().isStarting(); }

    Q_INVOKABLE void record();
    Q_INVOKABLE void dismiss();
};

} // namespace korvel

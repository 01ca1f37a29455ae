#pragma once
// The shared meeting-recording settings as the shell holds them.

#include <QObject>

namespace korvel {

class MeetingRecordingPreferences : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};

} // namespace korvel

#pragma once
// The now-playing store as the shell holds it.

#include <QObject>

namespace korvel {

class MediaStore : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};

} // namespace korvel

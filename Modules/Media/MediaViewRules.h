#pragma once
// What the media module view shows that is not the store's state (`Media.…` in QML): the
// time labels, the source label, the waiting headline and the accessibility texts.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvel {

class MediaViewRules : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Media)
    QML_SINGLETON
    Q_PROPERTY(QString scrubberLabel READ scrubberLabel CONSTANT)
    Q_PROPERTY(QString previousLabel READ previousLabel CONSTANT)
    Q_PROPERTY(QString nextLabel READ nextLabel CONSTANT)
    Q_PROPERTY(QString retryLabel READ retryLabel CONSTANT)
public:
    using QObject::QObject;

    // "m:ss" of whole seconds, minutes not folded into hours (3725 s reads "62:05"); "0:00"
    // for anything that is not a finite number of seconds above 0 and below 2^63.
    Q_INVOKABLE static QString formatTime(double seconds);
    // The source name in capitals; "NOW PLAYING" when there is none.
    Q_INVOKABLE static QString sourceLabel(const QString& sourceName);
    // The waiting content's headline.
    Q_INVOKABLE static QString headline(bool isPlaying);
    // The centre button's accessibility label.
    Q_INVOKABLE static QString playPauseLabel(bool isPlaying);
    // The centre button's symbol.
    Q_INVOKABLE static QString playPauseSymbol(bool isPlaying);
    // The spectrum can be retried only while something plays.
    Q_INVOKABLE static bool canRetrySpectrum(bool isPlaying) { return isPlaying; }

    static QString scrubberLabel();
    static QString previousLabel();
    static QString nextLabel();
    static QString retryLabel();
};

} // namespace korvel

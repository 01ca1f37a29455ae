#pragma once
// The invisible item behind a swipe-to-delete row that reads touchpad scrolling: a
// horizontal swipe over the row reveals its action and is consumed, anything else passes
// on to the list. It never takes clicks; the row binds `reveal` and animates settling.

#include "Rendering/Design/Gestures/ScrollPhaseSynthesiser.h"
#include "Rendering/Design/Gestures/SwipeDeleteTracker.h"

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace korvel {

class SwipeDeleteGesture : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double reveal READ reveal WRITE setReveal NOTIFY revealChanged)
    Q_PROPERTY(double actionWidth READ actionWidth CONSTANT)
    Q_PROPERTY(bool isOpenRow READ isOpenRow NOTIFY isOpenRowChanged)
public:
    explicit SwipeDeleteGesture(QQuickItem* parent = nullptr);
    ~SwipeDeleteGesture() override;

    double reveal() const { return m_reveal; }
    // The row's shown reveal (animated by the row); the tracker starts gestures from it.
    void setReveal(double reveal);
    double actionWidth() const { return swipe::actionWidth; }
    bool isOpenRow() const;

    Q_INVOKABLE double contentOffset(double reveal) const { return swipe::contentOffset(reveal); }
    Q_INVOKABLE bool actionTakesClicks(double reveal) const { return swipe::actionTakesClicks(reveal); }
    // Closes the row with animation (Escape, a click, another row opening, a new item).
    Q_INVOKABLE void close();
    // Forgets the row as the open one before its item is deleted.
    Q_INVOKABLE void release();

signals:
    void revealChanged();
    void isOpenRowChanged();
    // A new reveal: follow it at once while dragging, animate to it when `ended`.
    void revealRequested(double reveal, bool ended);

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    void report(const SwipeDeleteTracker::Report& report);
    void synthesisedEnd();

    double m_reveal = 0;
    SwipeDeleteTracker m_tracker;
    ScrollPhaseSynthesiser m_phases;
};

} // namespace korvel

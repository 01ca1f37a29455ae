#pragma once
// The one open swipe-to-delete row of the application. Its application-wide event filter
// closes the open row on Escape (consuming the key) and on a click outside the row's action
// (consuming clicks on the row's content, passing clicks elsewhere on).

#include "Rendering/Design/Gestures/SwipeDeleteGesture.h"

#include <QObject>
#include <QPointer>

namespace korvel {

class SwipeDeleteSelection : public QObject {
    Q_OBJECT
public:
    static SwipeDeleteSelection& shared();

    SwipeDeleteGesture* openRow() const { return m_row; }
    // Makes `row` the open row (closing any other), or none.
    void setOpenRow(SwipeDeleteGesture* row);

    // The filter's decisions, for a press at a row-local point or a key.
    enum class Press { passOn, closeAndPass, closeAndConsume };
    // `inside`: the press is within the row; `x`: its horizontal position in the row.
    static Press decidePress(bool inside, double x, double rowWidth, double reveal);

signals:
    void openRowChanged(korvel::SwipeDeleteGesture* row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SwipeDeleteSelection() = default;
    QPointer<SwipeDeleteGesture> m_row;
    bool m_filterInstalled = false;
};

} // namespace korvel

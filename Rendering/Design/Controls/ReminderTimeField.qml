import QtQuick
import QtQuick.Templates as T
import Korvel.Rendering.Design.Controls
import Korvel.Rendering.Design.Symbols
import Korvel.Rendering.Design.Tokens

// A compact date-and-time field labelled "Reminder time": the day, stepped with its arrows,
// the arrow keys or the wheel, then the hour and minute, typed or stepped the same way. Tab
// reaches the day, the hour and the minute; the day's arrow buttons are for the pointer.
// `value` is a local date and time; `edited` reports each change the user makes. An hour or
// minute being typed is applied as the field loses the keys, or by `commit()`.
Row {
    id: root
    property date value: new Date()
    property real fontSize: 11
    property color accent: Korvlet.accent
    signal edited(date value)
    spacing: 8

    function changed(year, month, day, hour, minute) {
        edited(new Date(year, month, day, hour, minute))
    }
    function stepDay(days) {
        const v = root.value
        changed(v.getFullYear(), v.getMonth(), v.getDate() + days, v.getHours(), v.getMinutes())
    }
    function setHour(hour) {
        const v = root.value
        changed(v.getFullYear(), v.getMonth(), v.getDate(), (hour + 24) % 24, v.getMinutes())
    }
    function setMinute(minute) {
        const v = root.value
        changed(v.getFullYear(), v.getMonth(), v.getDate(), v.getHours(), (minute + 60) % 60)
    }
    // Applies the hour or minute being typed, before what reads `value` (a default button
    // that Return presses while the part still has the keys).
    function commit() {
        hour.commit()
        minute.commit()
    }

    component Stepper: T.AbstractButton {
        id: stepper
        property string symbol
        implicitWidth: 16
        implicitHeight: 22
        focusPolicy: Qt.NoFocus
        contentItem: SymbolIcon { name: stepper.symbol; pointSize: 8; color: Tokens.dockSecondary }
    }
    component TimePart: T.TextField {
        id: part
        property int number
        property int limit
        signal chosen(int number)
        implicitWidth: 24
        implicitHeight: 22
        horizontalAlignment: TextInput.AlignHCenter
        verticalAlignment: TextInput.AlignVCenter
        color: Tokens.dockText
        selectionColor: root.accent
        font.pointSize: root.fontSize
        validator: IntValidator { bottom: 0; top: part.limit - 1 }
        text: String(number).padStart(2, "0")
        Keys.onUpPressed: chosen(number + 1)
        Keys.onDownPressed: chosen(number - 1)
        onEditingFinished: commit()
        function commit() {
            if (acceptableInput && parseInt(text, 10) !== number)
                chosen(parseInt(text, 10))
        }
        onActiveFocusChanged: if (!activeFocus) text = Qt.binding(() => String(number).padStart(2, "0"))
        WheelHandler { onWheel: event => part.chosen(part.number + (event.angleDelta.y > 0 ? 1 : -1)) }
        background: Rectangle { radius: 5; color: Qt.rgba(1, 1, 1, part.activeFocus ? 0.12 : 0.06) }
        FocusRing { radius: 7 }
    }

    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Reminder time")
        font.pointSize: root.fontSize
        color: Tokens.dockText
    }
    Rectangle {
        objectName: "reminderTimeDay"
        anchors.verticalCenter: parent.verticalCenter
        width: dayRow.implicitWidth + 4
        height: 22
        radius: 5
        color: Qt.rgba(1, 1, 1, 0.06)
        activeFocusOnTab: true
        FocusRing { radius: 7 }
        Keys.onUpPressed: root.stepDay(1)
        Keys.onRightPressed: root.stepDay(1)
        Keys.onDownPressed: root.stepDay(-1)
        Keys.onLeftPressed: root.stepDay(-1)
        Accessible.role: Accessible.SpinBox
        Accessible.name: qsTr("Reminder day")
        Accessible.description: dayText.text
        WheelHandler { onWheel: event => root.stepDay(event.angleDelta.y > 0 ? 1 : -1) }
        Row {
            id: dayRow
            anchors.centerIn: parent
            Stepper { symbol: "chevron.left"; Accessible.name: qsTr("Previous day"); onClicked: root.stepDay(-1) }
            Text {
                id: dayText
                anchors.verticalCenter: parent.verticalCenter
                text: root.value.toLocaleDateString(Qt.locale(), Locale.ShortFormat)
                font.pointSize: root.fontSize
                color: Tokens.dockText
            }
            Stepper { symbol: "chevron.right"; Accessible.name: qsTr("Next day"); onClicked: root.stepDay(1) }
        }
    }
    Row {
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        TimePart {
            id: hour
            objectName: "reminderTimeHour"
            Accessible.name: qsTr("Hour")
            number: root.value.getHours()
            limit: 24
            onChosen: number => root.setHour(number)
        }
        Text { text: ":"; anchors.verticalCenter: parent.verticalCenter; font.pointSize: root.fontSize; color: Tokens.dockText }
        TimePart {
            id: minute
            objectName: "reminderTimeMinute"
            Accessible.name: qsTr("Minute")
            number: root.value.getMinutes()
            limit: 60
            onChosen: number => root.setMinute(number)
        }
    }
}

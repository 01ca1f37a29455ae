import QtQuick
import Korvel.Rendering.Design
import Korvel.Modules.Calculator
import ".."

GallerySheet {
    title: "Calculator: continuing a result, an error, the history, the empty history"
    Row {
        spacing: 16
        Repeater {
            model: [
                { keys: "1 2 × ( 3 + 4 ) = ÷ 8", history: false },
                { keys: "2 + 3 = 7 ÷ 0 =", history: false },
                { keys: "1 2 × ( 3 + 4 ) = AC 0 . 1 + 0 . 2 = AC 2 ÷ 3 = AC 1 0 0 0 0 0 0 × 9 9 9 9 9 9 9 =", history: true },
                { keys: "", history: true },
            ]
            RailCard {
                id: card
                required property var modelData
                padding: 0
                Korvlet.accent: Tokens.dockCoral
                CalculatorModuleView {
                    width: 384
                    height: implicitHeight
                    store: Samples.calculatorStore(card.modelData.keys)
                    showsHistory: card.modelData.history
                }
            }
        }
    }
}

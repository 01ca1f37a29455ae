#pragma once
// The calculator's state: the expression being typed, the last result and error, and the
// history of calculations (newest first). Keypad keys edit the expression; nothing is saved.

#include "Modules/Calculator/CalculatorHistoryModel.h"
#include "Modules/Calculator/CalculatorStore.h"
#include "Platform/Clipboard/ClipboardWriter.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

namespace korvel {

class CalculatorStoreModel final : public CalculatorStore {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The shared model creates the calculator store")
    Q_PROPERTY(QString expression READ expression NOTIFY expressionChanged)
    Q_PROPERTY(QString result READ result NOTIFY resultChanged)
    // Newest first.
    Q_PROPERTY(CalculatorHistoryModel* history READ historyModel CONSTANT)
    // The message of the last failed evaluation, empty when there is none.
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
public:
    static constexpr int historyLimit = 30;

    // `clipboard` receives copied results.
    explicit CalculatorStoreModel(std::shared_ptr<ClipboardWriter> clipboard, QObject* parent = nullptr);
    ~CalculatorStoreModel() override;

    QString expression() const { return m_expression; }
    QString result() const { return m_result; }
    const std::vector<CalculatorResult>& history() const { return m_history.rows(); }
    CalculatorHistoryModel* historyModel() { return &m_history; }
    QString error() const { return m_error; }
    // Right after a successful evaluation or the choice of a history entry, until the next edit.
    bool evaluated() const { return m_evaluated; }

    // One key of the keypad ("0"…"9", ".", "(", ")", "+", "−", "×", "÷", "%", "AC", "=") or "⌫".
    Q_INVOKABLE void enter(const QString& key);
    // Evaluates the expression; a blank one changes nothing.
    Q_INVOKABLE void calculate();
    // Replaces the clipboard with the result as plain text.
    Q_INVOKABLE void copyResult();
    // The expression field's text after the user edited it, kept to its first 512 characters.
    Q_INVOKABLE void edit(const QString& text);
    // Takes the value of history entry `index` as expression and result.
    Q_INVOKABLE void chooseHistoryEntry(int index);

signals:
    void expressionChanged();
    void resultChanged();
    void errorChanged();

private:
    void setExpression(const QString& expression);
    void setResult(const QString& result);
    void setError(const QString& error);

    std::shared_ptr<ClipboardWriter> m_clipboard;
    QString m_expression;
    QString m_result = QStringLiteral("0");
    CalculatorHistoryModel m_history;
    QString m_error;
    bool m_evaluated = false;
};

} // namespace korvel

#pragma once
// The calculator's state: the expression being typed, the last result and error, and the
// history of calculations (newest first). Keypad keys edit the expression; nothing is saved.

#include "Modules/Calculator/CalculatorStore.h"
#include "Platform/Clipboard/ClipboardWriter.h"

#include <QString>
#include <QUuid>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

namespace korvel {

struct CalculatorResult {
    QUuid id;
    QString expression; // as typed
    QString value;      // formatted
};

class CalculatorStoreModel final : public CalculatorStore {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The shared model creates the calculator store")
    Q_PROPERTY(QString expression READ expression NOTIFY expressionChanged)
    Q_PROPERTY(QString result READ result NOTIFY resultChanged)
    // Each entry is a map of "id", "expression" and "value".
    Q_PROPERTY(QVariantList history READ historyList NOTIFY historyChanged)
    // The message of the last failed evaluation, empty when there is none.
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
public:
    static constexpr int historyLimit = 30;

    // `clipboard` receives copied results.
    explicit CalculatorStoreModel(std::shared_ptr<ClipboardWriter> clipboard, QObject* parent = nullptr);
    ~CalculatorStoreModel() override;

    QString expression() const { return m_expression; }
    QString result() const { return m_result; }
    const std::vector<CalculatorResult>& history() const { return m_history; }
    QVariantList historyList() const;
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
    void historyChanged();
    void errorChanged();

private:
    void setExpression(const QString& expression);
    void setResult(const QString& result);
    void setError(const QString& error);

    std::shared_ptr<ClipboardWriter> m_clipboard;
    QString m_expression;
    QString m_result = QStringLiteral("0");
    std::vector<CalculatorResult> m_history;
    QString m_error;
    bool m_evaluated = false;
};

} // namespace korvel

#pragma once
// The spelling form's rules (`MeetingSpellingCorrection`) and its state
// (`MeetingSpellingCorrectionForm`): the two spellings, whether the store should also learn
// the pair, and the check that lets it be confirmed. The form only collects; its host passes
// a confirmed pair to the store and closes it.

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QStringList>

namespace korvel {

class UserDefaults;

// The user default behind "Use this spelling in future meetings"; true when absent.
inline const QString kMeetingSpellingRememberKey = QStringLiteral("meetingSpellingRemember");

namespace MeetingSpellingCorrection {

// The words offered for "Transcribed as": the texts' words and numbers in order of first
// appearance, each once whatever its case (the first spelling kept), at most 40.
QStringList words(const QStringList& texts);
// Both spellings hold more than spaces and tabs, and they differ (case counts).
bool isValidPair(const QString& heard, const QString& term);

} // namespace MeetingSpellingCorrection

class MeetingSpellingCorrectionForm : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString heard READ heard WRITE setHeard NOTIFY pairChanged)
    Q_PROPERTY(QString term READ term WRITE setTerm NOTIFY pairChanged)
    Q_PROPERTY(bool isValid READ isValid NOTIFY pairChanged)
    Q_PROPERTY(bool remember READ remember WRITE setRemember NOTIFY rememberChanged)
    // Where "remember" persists; without it the choice lasts as long as the form.
    Q_PROPERTY(UserDefaults* defaults READ defaults WRITE setDefaults NOTIFY rememberChanged)
    Q_MOC_INCLUDE("Core/UserDefaults.h")
public:
    using QObject::QObject;

    QString heard() const { return m_heard; }
    void setHeard(const QString& heard);
    QString term() const { return m_term; }
    void setTerm(const QString& term);
    bool isValid() const { return MeetingSpellingCorrection::isValidPair(m_heard, m_term); }
    bool remember() const;
    void setRemember(bool remember);
    UserDefaults* defaults() const;
    void setDefaults(UserDefaults* defaults);

    // A word from the transcript: fills "Transcribed as", and "Should be" while that is empty.
    Q_INVOKABLE void choose(const QString& word);
    // Emits saved() with the spellings as typed, when the pair is valid.
    Q_INVOKABLE void save();
    // Empties both fields, as a new form starts.
    Q_INVOKABLE void reset();

signals:
    void pairChanged();
    void rememberChanged();
    void saved(const QString& heard, const QString& term, bool remember);

private:
    QString m_heard;
    QString m_term;
    bool m_remember = true;
    QPointer<UserDefaults> m_defaults;
};

} // namespace korvel

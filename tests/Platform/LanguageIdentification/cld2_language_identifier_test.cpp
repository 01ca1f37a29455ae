#include "Platform/LanguageIdentification/Cld2LanguageIdentifier.h"

#include <gtest/gtest.h>

using namespace korvel;

TEST(Cld2LanguageIdentifier, GivesIsoCodesWithShareAndReliability)
{
    const Cld2LanguageIdentifier identifier;
    struct Case {
        const char* text;
        const char* language;
    };
    const Case cases[] = {
        {"Wir haben beschlossen, die Veröffentlichung um zwei Wochen zu verschieben, weil das Team mehr Zeit "
         "für die Tests braucht.",
         "de"},
        {"Nous avons décidé de repousser la sortie de deux semaines, car l'équipe a besoin de plus de temps "
         "pour les tests.",
         "fr"},
        // Traditional Chinese is "zh-Hant" to CLD2; the code is its ISO 639-1 part.
        {"我們決定將發布推遲兩週，因為團隊需要更多時間進行測試和撰寫文件。我們下週再討論預算。", "zh"},
        // Hebrew is "iw" to CLD2, "he" today.
        {"החלטנו לדחות את ההשקה בשבועיים כי הצוות צריך עוד זמן לבדיקות ולתיעוד של המוצר.", "he"},
    };
    for (const Case& c : cases) {
        const LanguageGuess guess = identifier.identify(QString::fromUtf8(c.text));
        EXPECT_EQ(guess.language, QString::fromLatin1(c.language)) << c.text;
        EXPECT_TRUE(guess.isReliable) << c.text;
        EXPECT_GE(guess.percent, 90) << c.text;
    }
}

TEST(Cld2LanguageIdentifier, NothingToGoOn)
{
    const Cld2LanguageIdentifier identifier;
    for (const char* text : {"", "   ", "12:30 — 14:45", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80"})
        EXPECT_EQ(identifier.identify(QString::fromUtf8(text)), LanguageGuess()) << text;
    // An unpaired surrogate in the text reaches CLD2 as a replacement character, not as
    // invalid UTF-8 that would end the text there.
    const QString broken = QStringLiteral("Wir haben beschlossen, die Veröffentlichung ") + QChar(0xD800)
        + QStringLiteral(" um zwei Wochen zu verschieben, weil das Team mehr Zeit für die Tests braucht.");
    EXPECT_EQ(identifier.identify(broken).language, u"de"_qs);
}

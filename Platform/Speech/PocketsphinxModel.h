#pragma once
// Where Debian's pocketsphinx-en-us puts the US English model, and whether it is whole.

#include <QString>

namespace korvel {

struct PocketsphinxModel {
    QString directory; // holds "en-us/" (acoustic model), "en-us.lm.bin" and "cmudict-en-us.dict"

    static QString defaultDirectory();
    // The locale the model serves.
    static QString locale();

    QString acousticModel() const;
    QString languageModel() const;
    QString dictionary() const;
    // Every file the decoder reads is present and not empty.
    bool isComplete() const;
};

} // namespace korvel

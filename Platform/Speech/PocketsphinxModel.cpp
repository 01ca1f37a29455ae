/*
 * Derives the paths of the acoustic model, language model and dictionary from one directory, and
 * checks that the files are on disk. The check asks the file system again at each call, so a model
 * installed or removed while the program runs is noticed.
 */
#include "Platform/Speech/PocketsphinxModel.h"

#include <QFileInfo>
#include <QStringList>

namespace korvel {

QString PocketsphinxModel::defaultDirectory() { return QStringLiteral("/usr/share/pocketsphinx/model/en-us"); }

QString PocketsphinxModel::locale() { return QStringLiteral("en_US"); }

QString PocketsphinxModel::acousticModel() const { return directory + QStringLiteral("/en-us"); }
QString PocketsphinxModel::languageModel() const { return directory + QStringLiteral("/en-us.lm.bin"); }
QString PocketsphinxModel::dictionary() const { return directory + QStringLiteral("/cmudict-en-us.dict"); }

bool PocketsphinxModel::isComplete() const
{
    static const QStringList acousticFiles{
        QStringLiteral("feat.params"), QStringLiteral("mdef"),      QStringLiteral("means"),
        QStringLiteral("variances"),   QStringLiteral("sendump"),   QStringLiteral("transition_matrices"),
        QStringLiteral("noisedict")};
    QStringList files{languageModel(), dictionary()};
    for (const QString& name : acousticFiles)
        files.append(acousticModel() + u'/' + name);
    for (const QString& file : files) {
        const QFileInfo info(file);
        // A missing file and a directory of the same name both fail isFile(); the size test
        // catches a copy that left an empty file.
        if (!info.isFile() || info.size() == 0)
            return false;
    }
    return true;
}

} // namespace korvel

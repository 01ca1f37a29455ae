#pragma once
// The layout of a vdir root: one subfolder per collection, one "*.ics" file per item.

#include "Platform/Calendar/CalendarSource.h"

#include <QString>

#include <vector>

namespace korvel {

struct VdirCollection {
    QString name; // the folder name
    QString path;
    QString title; // the "displayname" file, else the folder name
    QString color; // the "color" file as "#RRGGBB", else empty
};

struct VdirItemFile {
    QString name;
    QString path;
    qint64 modified = 0; // nanoseconds since the epoch
    qint64 size = 0;
};

// Not determined for an empty path, full access for a readable folder, else denied.
CalendarAccess vdirAccess(const QString& rootPath);
// The folder exists and this user may create and replace files in it.
bool vdirFolderIsWritable(const QString& path);
// The visible subfolders of the root, by name.
std::vector<VdirCollection> vdirCollections(const QString& rootPath);
// The visible regular "*.ics" files of a collection, by name; never temporary or hidden files.
std::vector<VdirItemFile> vdirItemFiles(const QString& collectionPath);

} // namespace korvel

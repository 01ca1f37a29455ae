#include "tests/Layering/ArchitectureMap.h"

#include "tests/Layering/LayeringRules.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace fs = std::filesystem;

namespace korvel::layering {

namespace {

bool isMappedSourceFile(const fs::path& path)
{
    const std::string extension = path.extension().string();
    return extension == ".h" || extension == ".cpp" || extension == ".qml";
}

bool holdsSources(const fs::path& folder)
{
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && isMappedSourceFile(entry.path()))
            return true;
    return false;
}

bool continuesPath(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '/';
}

bool names(const std::string& map, const std::string& folder)
{
    for (size_t at = map.find(folder); at != std::string::npos; at = map.find(folder, at + 1)) {
        const size_t end = at + folder.size();
        if (at > 0 && continuesPath(map[at - 1]))
            continue;
        if (end < map.size() && (map[end] == '/' || map[end] == '`'))
            return true;
    }
    return false;
}

} // namespace

std::vector<std::string> sourceFolders(const std::string& root)
{
    std::vector<std::string> folders;
    for (const fs::directory_entry& top : fs::directory_iterator(root)) {
        const std::string name = top.path().filename().string();
        if (!top.is_directory() || isSkippedFolderName(name))
            continue;
        folders.push_back(name);
        if (name == "tests" || name == "bench")
            continue;
        for (auto it = fs::recursive_directory_iterator(top.path()); it != fs::recursive_directory_iterator(); ++it) {
            if (!it->is_directory())
                continue;
            if (isSkippedFolderName(it->path().filename().string())) {
                it.disable_recursion_pending();
                continue;
            }
            if (holdsSources(it->path()))
                folders.push_back(fs::relative(it->path(), root).generic_string());
        }
    }
    std::sort(folders.begin(), folders.end());
    return folders;
}

std::vector<std::string> foldersMissingFromMap(const std::string& map, const std::vector<std::string>& folders)
{
    std::vector<std::string> missing;
    for (const std::string& folder : folders)
        if (!names(map, folder))
            missing.push_back(folder);
    return missing;
}

} // namespace korvel::layering

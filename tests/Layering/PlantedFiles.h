#pragma once
// The files a layering test plants in a tree of its own.

#include <filesystem>
#include <fstream>
#include <string>

namespace korvel::layering {

// Writes `text` to `file`, a path below `root`, making its folders.
inline void plant(const std::filesystem::path& root, const std::string& file, const std::string& text)
{
    std::filesystem::create_directories((root / file).parent_path());
    std::ofstream(root / file) << text;
}

} // namespace korvel::layering

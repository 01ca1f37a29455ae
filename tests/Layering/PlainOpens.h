#pragma once
// Opens that can wait on a file. A FIFO or a device put where a data file belongs holds a plain
// open (open, fopen, QFile::open, std::ifstream, a library opening a path) until a writer comes;
// Core/RegularFile opens without waiting and refuses anything but a regular file. Outside it the
// application opens only what it creates itself in its own folders, its folders, or a
// descriptor that helper opened, each such place named with its reason.

#include "tests/Layering/LayeringRules.h"

#include <string>
#include <vector>

namespace korvel::layering {

// A plain open one line of a file may make.
struct OpenAllowance {
    std::string file;   // relative to the source root
    std::string call;   // as the scan names it: "::open", "::openat", "fopen", "QFile::open" …
    std::string line;   // a piece of that line's code ("O_CREAT | O_EXCL"), string literals emptied
    std::string reason;
};

// The plain opens the application makes outside Core/RegularFile, each with its reason.
const std::vector<OpenAllowance>& allowedPlainOpens();

// Every plain open in the C and C++ files of the application's folders under `root` (the tests,
// benchmarks, tools and test doubles passed over) that `allowed` does not name, in file and line
// order; `include` holds the call as the scan names it. With `used`, the allowances that met
// their line.
std::vector<Violation> findPlainOpens(const std::string& root, const std::vector<OpenAllowance>& allowed,
                                      std::vector<OpenAllowance>* used = nullptr);

} // namespace korvel::layering

#pragma once

namespace korvel {

// The process entry: sets up the application object and runs KorvelApp until it ends.
struct KorvelLauncher {
    static int main(int argc, char** argv);
};

} // namespace korvel

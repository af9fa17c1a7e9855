// A child that misbehaves on purpose, in one of the ways a program under
// test could stall or swamp the suite, for the tests of the test harness;
// or that reports what it was given.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "child.h"
#include "inspect.h"

int main(int argc, char** argv)
{
    using namespace std::chrono_literals;
    const char* how = argc > 1 ? argv[1] : "";
    if (std::strcmp(how, "flood") == 0) {
        // Standard output as fast as it takes it, without end.
        static const char block[4096] = {'x'};
        while (std::fwrite(block, 1, sizeof block, stdout) == sizeof block) {
        }
        return 1;
    }
    if (std::strcmp(how, "trickle") == 0) {
        // A little at a time, for far longer than any test waits.
        for (int i = 0; i < 10000; ++i) {
            std::fputs(".", stdout);
            std::fflush(stdout);
            std::this_thread::sleep_for(5ms);
        }
        return 0;
    }
    if (std::strcmp(how, "inherited") == 0) {
        // What it holds of its parent's, see inherited_handles().
        std::fputs(inherited_handles(argc > 2 ? argv[2] : "").c_str(), stdout);
        return 0;
    }
    if (std::strcmp(how, "listing") == 0) {
        // How this build lists what is open.
        open_handle_count();
        std::fputs(handle_listing(), stdout);
        return 0;
    }
    if (std::strcmp(how, "print") == 0 && argc > 2) {
        // Its argument, on standard output.
        return std::fputs(argv[2], stdout) < 0 || std::fflush(stdout) != 0;
    }
    if (std::strcmp(how, "limit-file-size") == 0 && argc > 3) {
        // Becomes the program after the limit, which the helper cannot set
        // for a child it starts: see exec_with_file_size_limit().
        exec_with_file_size_limit(argv[2], std::vector<std::string>(argv + 3, argv + argc));
    }
    if (std::strcmp(how, "orphan") == 0) {
        // Leaves behind a copy of itself that never reads and holds the
        // standard streams open, as a launcher's child may.
        start_in_background({argv[0], "deaf"});
        return 0;
    }
    if (std::strcmp(how, "hide") == 0) {
        // Both outputs closed, as if done, yet still running.
        std::fclose(stdout);
        std::fclose(stderr);
    } else if (std::strcmp(how, "deaf") != 0) {
        // "deaf" never reads its input.
        return 2;
    }
    std::this_thread::sleep_for(60s);
    return 0;
}

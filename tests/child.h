#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What the program's "\n" reaches a pipe as: on Windows standard output is
// in text mode and writes "\r\n".
extern const std::string_view line_end;

// How a child ends that writes to a pipe nobody reads any more: the signal
// that kills it on POSIX, or 0 where there is no such signal (Windows) and
// the write just fails.
extern const int broken_pipe_signal;

// The signal this helper kills a child with on POSIX (SIGKILL), or 0 on
// Windows, where a killed child ends with Child::killed_exit_code instead.
extern const int kill_signal;

// `text` with each "\n" as the platform writes it, for comparing exact bytes.
inline std::string native(std::string_view text)
{
    std::string out;
    for (const char ch : text) {
        if (ch == '\n')
            out += line_end;
        else
            out += ch;
    }
    return out;
}

// Where the child's standard output goes.
enum class OutputTo {
    pipe,          // to the test, which reads it
    reader_gone,   // to a pipe whose reading end is closed before the start
    closed,        // nowhere: the descriptor or handle is not open
    full_device,   // to a device on which every write fails for lack of space
    limited_file,  // to a new regular file that may not grow past a limit
};

// A child process, standard input and standard error on pipes, started as a
// shell would start it: it gets its three standard streams and no other
// descriptor or handle of this process, and on POSIX it starts with every
// signal at its default and none blocked. Every wait ends at a deadline;
// write and finish kill a child that misses theirs. What is captured is
// bounded too. So a program that hangs, never reads or floods its output
// fails a test instead of stalling or swamping the suite.
//
// The child and whatever it starts form one tree (a process group of its
// own on POSIX, a job object on Windows), and killing the child kills the
// tree. On Windows a test program that dies takes its trees with it.
class Child {
public:
    // The most bytes kept of standard output and standard error together.
    static constexpr std::size_t capture_limit = std::size_t{1} << 20;

    struct Result {
        // Standard output (for OutputTo::limited_file, what the file holds)
        // and standard error.
        std::string out;
        std::string err;
        // The exit status; -1 if a signal ended the child. On Windows a
        // crash's status is its exception code, which is never 0 or 1, and
        // a child this helper killed has killed_exit_code.
        int exit_code = -1;
        int signal = 0;          // the signal that ended it, if one did (POSIX only)
        bool timed_out = false;  // a deadline passed and the child was killed
        bool truncated = false;  // it wrote more than capture_limit and was killed
        // After the kill, its pipes were still held open after kill_grace:
        // something of its tree outlived it.
        bool tree_survived = false;
    };

    // The exit status of a child killed on Windows, which cmmdc never uses;
    // as a shell reports a program killed by SIGKILL.
    static constexpr int killed_exit_code = 128 + 9;
    // How long, after a kill, the pipes may stay open while the tree dies.
    static constexpr std::chrono::milliseconds kill_grace = std::chrono::seconds(10);

    // Why this system cannot start a child with standard output `where`, or
    // "" if it can.
    static std::string unsupported(OutputTo where);

    // Starts `command`: the path of a program built for the tests' target,
    // then its arguments. Where the build runs its programs through an
    // emulator (qemu-user, say), the child is started through it too. For
    // OutputTo::limited_file, `file_limit` is the most bytes the file may
    // hold; the child's writes past it fail (on POSIX with EFBIG, not a
    // signal). Throws std::runtime_error naming the program if it cannot
    // be started, and leaks nothing then.
    explicit Child(const std::vector<std::string>& command, OutputTo where = OutputTo::pipe,
                   std::uint64_t file_limit = 0);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Writes to the child's standard input, collecting its output
    // meanwhile. A child that has stopped reading is not an error; one that
    // has not taken it all within `timeout` is killed and its result marked
    // timed out.
    void write(std::string_view text, std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // Reads standard output until `size` bytes have arrived in all, or the
    // child closes it, or `timeout` passes; returns everything read so far.
    std::string read_out(std::size_t size, std::chrono::milliseconds timeout);

    // Closes the test's end of the standard output pipe, as a reader that
    // goes away does: the child's next write to it finds nobody there.
    void close_out();

    // Closes standard input, collects both outputs until the child closes
    // them and waits for it to end, all within `timeout`.
    Result finish(std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // Its state and the platform's part of it, see child_impl.h.
    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// A deadline for a child run under a launcher that slows it down many times
// over, as valgrind does (20 to 50 times), on a machine that may be busy.
constexpr std::chrono::milliseconds slow_launcher_timeout = std::chrono::seconds(60);

// For the misbehaving child: starts `command` with this process's standard
// streams, and returns at once without waiting for it.
void start_in_background(const std::vector<std::string>& command);

// For the misbehaving child, on POSIX: becomes `command`, with the file size
// limit `limit` (bytes, in decimal) and SIGXFSZ ignored, so that a write
// past the limit fails with EFBIG instead of killing it. Throws
// std::runtime_error if it cannot; on Windows, which has no such limit,
// always.
[[noreturn]] void exec_with_file_size_limit(const std::string& limit,
                                            const std::vector<std::string>& command);

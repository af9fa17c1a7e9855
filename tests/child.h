#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What the program's "\n" reaches a pipe as: on Windows standard output is
// in text mode and writes "\r\n".
extern const std::string_view line_end;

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
enum class Stdout {
    pipe,         // to the test, which reads it
    closed,       // nowhere: the descriptor or handle is not open
    full_device,  // to a device on which every write fails for lack of space
};

// The built cmmdc as a child process, standard input and standard error on
// pipes. Every wait is bounded, so a program that hangs or never flushes
// fails a test instead of stalling the suite.
class Child {
public:
    struct Result {
        std::string out;
        std::string err;
        // The exit status; -1 if a signal ended the child. On Windows a
        // crash's status is its exception code, which is never 0 or 1.
        int exit_code = -1;
        int signal = 0;  // the signal that ended it, if one did (POSIX only)
        bool timed_out = false;
    };

    // Whether this system has a device for Stdout::full_device.
    static bool has_full_device();

    // `launcher`, if given, is a command that the program runs under.
    explicit Child(const std::vector<std::string>& launcher = {}, Stdout out = Stdout::pipe);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Writes to the child's standard input; a child that has stopped
    // reading is not an error.
    void write(std::string_view text);

    // Reads standard output until `size` bytes have arrived in all, or the
    // child closes it, or `timeout` passes; returns everything read so far.
    std::string read_out(std::size_t size, std::chrono::milliseconds timeout);

    // Closes standard input, collects both outputs until the child closes
    // them and waits for it to end.
    Result finish(std::chrono::milliseconds timeout = std::chrono::seconds(10));

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// One whole dialogue: `input` written at once, then standard input closed.
inline Child::Result run_cmmdc(std::string_view input,
                               const std::vector<std::string>& launcher = {},
                               Stdout out = Stdout::pipe)
{
    Child child(launcher, out);
    child.write(input);
    return child.finish();
}

#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

// The built cmmdc as a child process on three pipes. Every wait is bounded,
// so a program that hangs or never flushes fails a test instead of stalling
// the suite.
class Child {
public:
    struct Result {
        std::string out;
        std::string err;
        int exit_code = -1;  // -1 unless the child exited normally
        int signal = 0;      // the signal that ended it, if one did
        bool timed_out = false;
    };

    // `launcher`, if given, is a command that the program runs under.
    explicit Child(const std::vector<std::string>& launcher = {});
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
    bool pump(std::chrono::steady_clock::time_point deadline);
    void close_fd(int& fd);

    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    int err_ = -1;
    Result result_;
};

// One whole dialogue: `input` written at once, then standard input closed.
Child::Result run_cmmdc(std::string_view input, const std::vector<std::string>& launcher = {});

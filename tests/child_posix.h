#pragma once

// The POSIX part of a Child, see child_impl.h.

#include <cerrno>
#include <string>
#include <utility>

#include <sys/types.h>
#include <unistd.h>

// Throws std::runtime_error: `what`, and the system's words for `error`.
[[noreturn]] void fail(const std::string& what, int error = errno);

// Whether descriptor `fd` is open in this process.
bool is_open(int fd);

// The number above every descriptor this process can open.
int descriptor_limit();

// A descriptor that closes itself, so that a throw anywhere leaks nothing.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept
    {
        reset(std::exchange(other.fd_, -1));
        return *this;
    }
    ~Fd() { reset(); }
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    void reset(int fd = -1)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

// The child, leader of a process group of its own, and the test's ends of
// its pipes.
struct ChildProcess {
    pid_t pid = -1;  // also the number of its process group
    Fd in;
    Fd out;
    Fd err;
    Fd file;                 // for OutputTo::limited_file
    std::string reap_error;  // why the status could not be collected

    Fd& end(StdStream stream) { return stream == StdStream::in ? in : stream == StdStream::out ? out : err; }
    const Fd& end(StdStream stream) const { return const_cast<ChildProcess&>(*this).end(stream); }
    bool running() const { return pid > 0; }
    // Collects the child's status into `result`; with WNOHANG only if it
    // has already ended. Returns whether it was collected.
    bool reap(Child::Result& result, int options);
    // Whether the child has ended, leaving it unreaped.
    bool has_ended();
};

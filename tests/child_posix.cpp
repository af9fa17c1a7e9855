#include "child.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

const std::string_view line_end = "\n";

namespace {

const char full_device_path[] = "/dev/full";

[[noreturn]] void fail(const std::string& what)
{
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

void make_pipe(int fds[2])
{
    if (pipe(fds) != 0)
        fail("pipe");
    // The child gets its ends through dup2, which clears the flag; no other
    // copy may leak into it, or it would never see end of input.
    for (int i = 0; i < 2; ++i)
        fcntl(fds[i], F_SETFD, FD_CLOEXEC);
}

void close_fd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

}  // namespace

struct Child::Impl {
    pid_t pid = -1;
    int in = -1;
    int out = -1;
    int err = -1;
    Result result;

    bool pump(std::chrono::steady_clock::time_point deadline);
};

bool Child::has_full_device()
{
    return access(full_device_path, W_OK) == 0;
}

Child::Child(const std::vector<std::string>& launcher, Stdout where) : impl_(new Impl)
{
    // A child that ends without reading all its input must not kill the test.
    static const bool sigpipe_ignored = std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
    (void)sigpipe_ignored;

    int in[2], out[2] = {-1, -1}, err[2];
    make_pipe(in);
    make_pipe(err);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    switch (where) {
    case Stdout::pipe:
        make_pipe(out);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        break;
    case Stdout::closed:
        posix_spawn_file_actions_addclose(&actions, 1);
        break;
    case Stdout::full_device:
        posix_spawn_file_actions_addopen(&actions, 1, full_device_path, O_WRONLY, 0);
        break;
    }
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);

    std::vector<std::string> args = launcher;
    args.emplace_back(CMMDC_EXE);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const int rc = posix_spawn(&impl_->pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    close_fd(out[1]);
    ::close(err[1]);
    impl_->in = in[1];
    impl_->out = out[0];
    impl_->err = err[0];
    if (rc != 0) {
        impl_->pid = -1;
        errno = rc;
        fail("posix_spawn " + args[0]);
    }
}

Child::~Child()
{
    close_fd(impl_->in);
    close_fd(impl_->out);
    close_fd(impl_->err);
    if (impl_->pid > 0) {
        kill(impl_->pid, SIGKILL);
        waitpid(impl_->pid, nullptr, 0);
    }
}

void Child::write(std::string_view text)
{
    while (!text.empty() && impl_->in >= 0) {
        const ssize_t n = ::write(impl_->in, text.data(), text.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return;  // EPIPE: the child has closed its input
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Waits for either output pipe until the deadline and moves what arrives
// into the result; returns false once the deadline has passed.
bool Child::Impl::pump(std::chrono::steady_clock::time_point deadline)
{
    pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
        return false;
    const int ready = poll(fds, 2, static_cast<int>(left.count()));
    if (ready < 0 && errno != EINTR)
        fail("poll");
    int* fd[2] = {&out, &err};
    std::string* sink[2] = {&result.out, &result.err};
    for (int i = 0; i < 2 && ready > 0; ++i) {
        if (*fd[i] < 0 || fds[i].revents == 0)
            continue;
        char buf[4096];
        const ssize_t n = ::read(*fd[i], buf, sizeof buf);
        if (n > 0)
            sink[i]->append(buf, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR)
            close_fd(*fd[i]);
    }
    return true;
}

std::string Child::read_out(std::size_t size, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (impl_->result.out.size() < size && impl_->out >= 0 && impl_->pump(deadline)) {
    }
    return impl_->result.out;
}

Child::Result Child::finish(std::chrono::milliseconds timeout)
{
    Impl& c = *impl_;
    close_fd(c.in);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while ((c.out >= 0 || c.err >= 0) && c.pump(deadline)) {
    }
    if (c.out >= 0 || c.err >= 0) {
        c.result.timed_out = true;
        kill(c.pid, SIGKILL);
    }
    int status = 0;
    while (waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
    }
    c.pid = -1;
    if (WIFEXITED(status))
        c.result.exit_code = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        c.result.signal = WTERMSIG(status);
    return c.result;
}

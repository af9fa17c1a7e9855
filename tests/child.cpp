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

namespace {

[[noreturn]] void fail(const char* what)
{
    throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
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

}  // namespace

Child::Child(const std::vector<std::string>& launcher)
{
    // A child that ends without reading all its input must not kill the test.
    static const bool sigpipe_ignored = std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
    (void)sigpipe_ignored;

    int in[2], out[2], err[2];
    make_pipe(in);
    make_pipe(out);
    make_pipe(err);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);

    std::vector<std::string> args = launcher;
    args.emplace_back(CMMDC_EXE);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    in_ = in[1];
    out_ = out[0];
    err_ = err[0];
    if (rc != 0) {
        pid_ = -1;
        errno = rc;
        fail(("posix_spawn " + args[0]).c_str());
    }
}

Child::~Child()
{
    close_fd(in_);
    close_fd(out_);
    close_fd(err_);
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

void Child::close_fd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

void Child::write(std::string_view text)
{
    while (!text.empty() && in_ >= 0) {
        const ssize_t n = ::write(in_, text.data(), text.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return;  // EPIPE: the child has closed its input
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Waits for either output pipe until the deadline and moves what arrives
// into the result; returns false once the deadline has passed.
bool Child::pump(std::chrono::steady_clock::time_point deadline)
{
    pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
        return false;
    const int ready = poll(fds, 2, static_cast<int>(left.count()));
    if (ready < 0 && errno != EINTR)
        fail("poll");
    int* fd[2] = {&out_, &err_};
    std::string* sink[2] = {&result_.out, &result_.err};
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
    while (result_.out.size() < size && out_ >= 0 && pump(deadline)) {
    }
    return result_.out;
}

Child::Result Child::finish(std::chrono::milliseconds timeout)
{
    close_fd(in_);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while ((out_ >= 0 || err_ >= 0) && pump(deadline)) {
    }
    if (out_ >= 0 || err_ >= 0) {
        result_.timed_out = true;
        kill(pid_, SIGKILL);
    }
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    if (WIFEXITED(status))
        result_.exit_code = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result_.signal = WTERMSIG(status);
    return result_;
}

Child::Result run_cmmdc(std::string_view input, const std::vector<std::string>& launcher)
{
    Child child(launcher);
    child.write(input);
    return child.finish();
}

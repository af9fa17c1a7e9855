#include "child.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

const std::string_view line_end = "\n";
const int broken_pipe_signal = SIGPIPE;

namespace {

using Clock = std::chrono::steady_clock;

const char full_device_path[] = "/dev/full";

[[noreturn]] void fail(const std::string& what, int error = errno)
{
    throw std::runtime_error(what + ": " + std::strerror(error));
}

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

// Close-on-exec, and above 2. The child gets its ends through dup2, which
// clears the flag, and no other copy may leak into it, or it would never see
// end of input. An end numbered 0, 1 or 2 (as when this process was started
// without them) could be clobbered while the child's standard streams are set
// up from the others.
Fd private_copy(Fd fd)
{
    if (fd.get() > 2) {
        fcntl(fd.get(), F_SETFD, FD_CLOEXEC);
        return fd;
    }
    Fd moved(fcntl(fd.get(), F_DUPFD_CLOEXEC, 3));
    if (!moved)
        fail("fcntl");
    return moved;
}

struct Pipe {
    Fd read;
    Fd write;
};

Pipe make_pipe()
{
    int fds[2];
    if (::pipe(fds) != 0)
        fail("pipe");
    Fd read(fds[0]), write(fds[1]);
    Pipe p;
    p.read = private_copy(std::move(read));
    p.write = private_copy(std::move(write));
    return p;
}

// A file of its own that no other process can open: it has no name left.
Fd make_unnamed_file()
{
    const char* dir = std::getenv("TMPDIR");
    std::string path = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/cmmdc-test-XXXXXX";
    Fd file(mkstemp(path.data()));
    if (!file)
        fail("mkstemp " + path);
    unlink(path.c_str());
    return private_copy(std::move(file));
}

struct FileActions {
    posix_spawn_file_actions_t actions;
    FileActions() { posix_spawn_file_actions_init(&actions); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions); }
};

// What a shell gives a program it starts: every signal handled by default
// and none blocked. This process ignores SIGPIPE, and may have been started
// ignoring others (SIGINT, in the background). `keep_ignored`, if not 0,
// is a signal the child is to go on ignoring.
struct ShellLikeAttributes {
    posix_spawnattr_t attributes;
    explicit ShellLikeAttributes(int keep_ignored)
    {
        posix_spawnattr_init(&attributes);
        sigset_t set;
        sigemptyset(&set);
        posix_spawnattr_setsigmask(&attributes, &set);
        sigfillset(&set);
        if (keep_ignored != 0)
            sigdelset(&set, keep_ignored);
        posix_spawnattr_setsigdefault(&attributes, &set);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    }
    ~ShellLikeAttributes() { posix_spawnattr_destroy(&attributes); }
};

// posix_spawn cannot set a child's resource limits, and a child inherits its
// parent's, so this process takes on the file size limit for the moment of
// the start; it is single-threaded and writes no file meanwhile. SIGXFSZ is
// ignored meanwhile too, and kept so for the child, so that a write past the
// limit fails with EFBIG instead of killing it.
class FileSizeLimitForStart {
public:
    explicit FileSizeLimitForStart(std::uint64_t limit)
    {
        if (getrlimit(RLIMIT_FSIZE, &old_limit_) != 0)
            fail("getrlimit");
        rlimit lower = old_limit_;
        lower.rlim_cur = static_cast<rlim_t>(limit);
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        if (sigaction(SIGXFSZ, &ignore, &old_action_) != 0)
            fail("sigaction");
        if (setrlimit(RLIMIT_FSIZE, &lower) != 0) {
            const int error = errno;
            sigaction(SIGXFSZ, &old_action_, nullptr);
            fail("setrlimit", error);
        }
    }
    ~FileSizeLimitForStart()
    {
        setrlimit(RLIMIT_FSIZE, &old_limit_);
        sigaction(SIGXFSZ, &old_action_, nullptr);
    }
    FileSizeLimitForStart(const FileSizeLimitForStart&) = delete;
    FileSizeLimitForStart& operator=(const FileSizeLimitForStart&) = delete;

private:
    rlimit old_limit_{};
    struct sigaction old_action_ = {};
};

int milliseconds_until(Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 60 * 60 * 1000));
}

}  // namespace

struct Child::Impl {
    pid_t pid = -1;
    Fd in;
    Fd out;
    Fd err;
    Fd file;  // for OutputTo::limited_file
    Result result;

    ~Impl() { kill_child(); }

    bool reap(int options);
    void kill_child();
    bool turn(Clock::time_point deadline, std::string_view* input);
    void take(Fd& from, std::string& into);
};

// Collects the child's status; with WNOHANG only if it has already ended.
bool Child::Impl::reap(int options)
{
    int status = 0;
    pid_t ended = 0;
    while ((ended = waitpid(pid, &status, options)) < 0 && errno == EINTR) {
    }
    if (ended == 0)
        return false;
    if (ended == pid && WIFEXITED(status))
        result.exit_code = WEXITSTATUS(status);
    else if (ended == pid && WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    pid = -1;
    return true;
}

void Child::Impl::kill_child()
{
    if (pid > 0) {
        kill(pid, SIGKILL);
        reap(0);
    }
}

// One turn: waits, until the deadline at the latest, for output to read and,
// given `input`, for room to write it, and moves what it can. Returns false
// once the deadline has passed.
bool Child::Impl::turn(Clock::time_point deadline, std::string_view* input)
{
    const int left = milliseconds_until(deadline);
    if (left == 0)
        return false;
    pollfd fds[3] = {{out.get(), POLLIN, 0}, {err.get(), POLLIN, 0}, {-1, POLLOUT, 0}};
    if (input != nullptr)
        fds[2].fd = in.get();  // poll passes over a negative descriptor
    const int ready = poll(fds, 3, left);
    if (ready < 0 && errno != EINTR)
        fail("poll");
    if (ready <= 0)
        return true;
    if (fds[0].revents != 0 && out)
        take(out, result.out);
    if (fds[1].revents != 0 && err)
        take(err, result.err);
    if (fds[2].revents != 0 && in) {
        const ssize_t n = ::write(in.get(), input->data(), input->size());
        if (n > 0)
            input->remove_prefix(static_cast<std::size_t>(n));
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            in.reset();  // EPIPE: the child has closed its input
    }
    return true;
}

void Child::Impl::take(Fd& from, std::string& into)
{
    char buf[1 << 16];
    const ssize_t n = ::read(from.get(), buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (n <= 0) {
        from.reset();
        return;
    }
    const std::size_t room = capture_limit - result.out.size() - result.err.size();
    into.append(buf, std::min(room, static_cast<std::size_t>(n)));
    if (static_cast<std::size_t>(n) > room) {
        result.truncated = true;
        kill_child();
        out.reset();
        err.reset();
    }
}

bool Child::supports(OutputTo where)
{
    return where != OutputTo::full_device || access(full_device_path, W_OK) == 0;
}

Child::Child(const std::vector<std::string>& command, OutputTo where, std::uint64_t file_limit)
    : impl_(std::make_unique<Impl>())
{
    // A child that ends without reading all its input must not kill the test.
    static const bool sigpipe_ignored = std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
    (void)sigpipe_ignored;

    if (command.empty())
        throw std::invalid_argument("Child: no program to start");
    Impl& c = *impl_;
    Pipe in = make_pipe(), out, err = make_pipe();
    FileActions files;
    posix_spawn_file_actions_adddup2(&files.actions, in.read.get(), 0);
    switch (where) {
    case OutputTo::pipe:
    case OutputTo::reader_gone:
        out = make_pipe();
        posix_spawn_file_actions_adddup2(&files.actions, out.write.get(), 1);
        break;
    case OutputTo::closed:
        posix_spawn_file_actions_addclose(&files.actions, 1);
        break;
    case OutputTo::full_device:
        posix_spawn_file_actions_addopen(&files.actions, 1, full_device_path, O_WRONLY, 0);
        break;
    case OutputTo::limited_file:
        c.file = make_unnamed_file();
        posix_spawn_file_actions_adddup2(&files.actions, c.file.get(), 1);
        break;
    }
    posix_spawn_file_actions_adddup2(&files.actions, err.write.get(), 2);
    if (where == OutputTo::reader_gone)
        out.read.reset();

    std::vector<std::string> args = command;
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const ShellLikeAttributes attributes(where == OutputTo::limited_file ? SIGXFSZ : 0);
    std::optional<FileSizeLimitForStart> limit;
    if (where == OutputTo::limited_file)
        limit.emplace(file_limit);
    const int rc = posix_spawn(&c.pid, argv[0], &files.actions, &attributes.attributes, argv.data(), environ);
    limit.reset();
    if (rc != 0) {
        c.pid = -1;
        fail("cannot start " + command[0], rc);
    }
    // The child's ends close with the locals; ours move into place.
    fcntl(in.write.get(), F_SETFL, O_NONBLOCK);
    c.in = std::move(in.write);
    c.out = std::move(out.read);
    c.err = std::move(err.read);
}

Child::~Child() = default;

void Child::write(std::string_view text, std::chrono::milliseconds timeout)
{
    Impl& c = *impl_;
    const auto deadline = Clock::now() + timeout;
    while (!text.empty() && c.in && c.turn(deadline, &text)) {
    }
    if (!text.empty() && c.in) {
        c.result.timed_out = true;
        c.kill_child();
        c.in.reset();
    }
}

std::string Child::read_out(std::size_t size, std::chrono::milliseconds timeout)
{
    Impl& c = *impl_;
    const auto deadline = Clock::now() + timeout;
    while (c.result.out.size() < size && c.out && c.turn(deadline, nullptr)) {
    }
    return c.result.out;
}

void Child::close_out()
{
    impl_->out.reset();
}

Child::Result Child::finish(std::chrono::milliseconds timeout)
{
    Impl& c = *impl_;
    c.in.reset();
    const auto deadline = Clock::now() + timeout;
    while ((c.out || c.err) && c.turn(deadline, nullptr)) {
    }
    // With both pipes closed the child is usually ending; one that closed
    // them and goes on is given only what is left of the deadline.
    while (c.pid > 0 && !c.out && !c.err && !c.reap(WNOHANG) && milliseconds_until(deadline) > 0)
        poll(nullptr, 0, 1);
    if (c.pid > 0) {
        c.result.timed_out = true;
        c.kill_child();
    }
    c.out.reset();
    c.err.reset();
    if (c.file) {
        char buf[4096];
        c.result.out.clear();
        ssize_t n = 0;
        while (c.result.out.size() < capture_limit &&
               (n = pread(c.file.get(), buf, sizeof buf, static_cast<off_t>(c.result.out.size()))) > 0)
            c.result.out.append(buf, static_cast<std::size_t>(n));
    }
    return c.result;
}

std::size_t open_handle_count()
{
    DIR* dir = opendir("/proc/self/fd");
    if (dir == nullptr)
        dir = opendir("/dev/fd");
    if (dir == nullptr)
        fail("opendir /proc/self/fd");
    std::size_t count = 0;
    while (const dirent* entry = readdir(dir))
        count += entry->d_name[0] != '.';
    closedir(dir);
    return count;
}

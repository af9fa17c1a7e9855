#include "child_impl.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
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

// Each CMMDC_HAVE_ macro of build_config.h says whether this system has a
// call beyond POSIX, or 0 where a portable fallback is to do its work.

const std::string_view line_end = "\n";
const int broken_pipe_signal = SIGPIPE;
const int kill_signal = SIGKILL;

void fail(const std::string& what, int error)
{
    throw std::runtime_error(what + ": " + std::strerror(error));
}

bool is_open(int fd)
{
    return fcntl(fd, F_GETFD) != -1 || errno != EBADF;
}

int descriptor_limit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        fail("getrlimit RLIMIT_NOFILE");
    long end = limit.rlim_cur == RLIM_INFINITY ? sysconf(_SC_OPEN_MAX)
                                               : static_cast<long>(std::min<rlim_t>(limit.rlim_cur, INT_MAX));
    if (end < 0)
        end = 1 << 16;  // no limit that can be told: more than a test ever opens
    return static_cast<int>(end);
}

namespace {

const char full_device_path[] = "/dev/full";

// Moves a close-on-exec descriptor above 2, keeping the flag. One numbered
// 0, 1 or 2 (as when this process was started without them) could be
// clobbered while the child's standard streams are set up from the others.
Fd above_stderr(Fd fd)
{
    if (fd.get() > 2)
        return fd;
    Fd moved(fcntl(fd.get(), F_DUPFD_CLOEXEC, 3));
    if (!moved)
        fail("fcntl F_DUPFD_CLOEXEC");
    return moved;
}

// Where a descriptor cannot be made close-on-exec from the start: at once,
// before this single-threaded process can start anything.
[[maybe_unused]] void set_close_on_exec(const Fd& fd)
{
    if (fcntl(fd.get(), F_SETFD, FD_CLOEXEC) != 0)
        fail("fcntl FD_CLOEXEC");
}

// Both ends of a new pipe.
struct PipeEnds {
    Fd read;
    Fd write;
};

// Both ends close-on-exec: the child gets its end through dup2, which
// clears the flag, and no other copy may reach it (or any other child
// started meanwhile), or it would never see the end of its input.
PipeEnds make_pipe()
{
    int fds[2];
#if CMMDC_HAVE_PIPE2
    if (pipe2(fds, O_CLOEXEC) != 0)
        fail("pipe2");
    Fd read(fds[0]), write(fds[1]);
#else
    if (pipe(fds) != 0)
        fail("pipe");
    Fd read(fds[0]), write(fds[1]);
    set_close_on_exec(read);
    set_close_on_exec(write);
#endif
    PipeEnds p;
    p.read = above_stderr(std::move(read));
    p.write = above_stderr(std::move(write));
    return p;
}

// An unlinked temporary file: no other process can open it.
Fd make_unlinked_temp_file()
{
    const char* dir = std::getenv("TMPDIR");
    std::string path = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/cmmdc-test-XXXXXX";
#if CMMDC_HAVE_MKOSTEMP
    Fd file(mkostemp(path.data(), O_CLOEXEC));
    if (!file)
        fail("mkostemp " + path);
#else
    Fd file(mkstemp(path.data()));
    if (!file)
        fail("mkstemp " + path);
    set_close_on_exec(file);
#endif
    unlink(path.c_str());
    return above_stderr(std::move(file));
}

// Every descriptor above 2 is closed in the child, also those this process
// inherited or opened without close-on-exec: a child gets exactly its three
// standard streams. Added after the dup2 actions, which run first. On macOS
// the attribute POSIX_SPAWN_CLOEXEC_DEFAULT (see ShellLikeAttributes) does
// it instead.
void close_above_stderr(posix_spawn_file_actions_t& actions)
{
#if CMMDC_HAVE_ADDCLOSEFROM_NP
    if (posix_spawn_file_actions_addclosefrom_np(&actions, 3) != 0)
        fail("posix_spawn_file_actions_addclosefrom_np");
#elif !CMMDC_HAVE_CLOEXEC_DEFAULT
    // Those open now; this process is single-threaded, so no other opens
    // one before the start.
    const int end = descriptor_limit();
    for (int fd = 3; fd < end; ++fd) {
        if (is_open(fd) && posix_spawn_file_actions_addclose(&actions, fd) != 0)
            fail("posix_spawn_file_actions_addclose");
    }
#else
    (void)actions;
#endif
}

#if CMMDC_HAVE_CLOEXEC_DEFAULT && !CMMDC_HAVE_ADDCLOSEFROM_NP
const short close_others = POSIX_SPAWN_CLOEXEC_DEFAULT;
#else
const short close_others = 0;
#endif

// What runs the tests' programs here when they are built for another
// machine (qemu-user, say), as the build's emulator. It does not start a
// foreign program's children itself, so every child goes through it.
const std::vector<std::string> emulator = {CMMDC_TEST_EMULATOR};

// `command` as it is started: through the emulator, if there is one.
// posix_spawn would then succeed whatever the program, and the emulator
// fail later, so a program that cannot be started is reported here.
std::vector<std::string> as_started(const std::vector<std::string>& command)
{
    if (command.empty())
        throw std::invalid_argument("Child: no program to start");
    if (emulator.empty())
        return command;
    if (access(command[0].c_str(), X_OK) != 0)
        fail("cannot start " + command[0]);
    std::vector<std::string> full = emulator;
    full.insert(full.end(), command.begin(), command.end());
    return full;
}

// An argument vector for posix_spawn, which lives as long as this does.
class Argv {
public:
    explicit Argv(std::vector<std::string> args) : args_(std::move(args))
    {
        for (std::string& arg : args_)
            argv_.push_back(arg.data());
        argv_.push_back(nullptr);
    }
    char* const* get() const { return argv_.data(); }

private:
    std::vector<std::string> args_;
    std::vector<char*> argv_;
};

struct FileActions {
    posix_spawn_file_actions_t actions;
    FileActions() { posix_spawn_file_actions_init(&actions); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions); }
};

// What a shell gives a program it starts: every signal handled by default
// and none blocked. This process ignores SIGPIPE, and may have been started
// ignoring others (SIGINT, in the background). The child leads a process
// group of its own, which holds whatever it starts, so that one kill ends
// them all.
struct ShellLikeAttributes {
    posix_spawnattr_t attributes;
    ShellLikeAttributes()
    {
        posix_spawnattr_init(&attributes);
        sigset_t set;
        sigemptyset(&set);
        posix_spawnattr_setsigmask(&attributes, &set);
        sigfillset(&set);
        posix_spawnattr_setsigdefault(&attributes, &set);
        posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawnattr_setflags(&attributes,
                                 static_cast<short>(POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK |
                                                    POSIX_SPAWN_SETPGROUP | close_others));
    }
    ~ShellLikeAttributes() { posix_spawnattr_destroy(&attributes); }
};

}  // namespace

// Collects the child's status; with WNOHANG only if it has already ended.
bool ChildProcess::reap(Child::Result& result, int options)
{
    int status = 0;
    pid_t ended = 0;
    while ((ended = waitpid(pid, &status, options)) < 0 && errno == EINTR) {
    }
    if (ended == 0)
        return false;
    if (ended < 0) {
        // ECHILD: this process ignores SIGCHLD, so the system reaped the
        // child itself and its status is lost.
        reap_error = std::string("waitpid: ") + std::strerror(errno) +
                     (errno == ECHILD ? " (is SIGCHLD ignored in the test process?)" : "");
    } else if (WIFEXITED(status)) {
        result.exit_code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    pid = -1;
    return true;
}

// Whether the child has ended, leaving it unreaped: while it is, the number
// of its process group cannot be given to another.
bool ChildProcess::has_ended()
{
    siginfo_t info{};
    int rc = 0;
    while ((rc = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT)) < 0 &&
           errno == EINTR) {
    }
    return rc < 0 || info.si_pid != 0;  // on an error, reap() tells which
}

bool Child::Impl::ends_by(Clock::time_point deadline)
{
    bool ended = false;
    while (!(ended = child.has_ended()) && milliseconds_until(deadline) > 0)
        poll(nullptr, 0, 1);
    return ended;
}

// Kills the child's process group, which holds whatever the child started
// and did not move out, then collects the child's status. Only before that:
// a group's number is free for reuse once its leader is reaped.
void Child::Impl::kill_tree()
{
    if (child.pid > 0) {
        kill(-child.pid, SIGKILL);
        child.reap(result, 0);
    }
}

namespace {

// Reads what is there; at the end of the output, closes our end.
void read_pipe(Child::Impl& c, Fd& from, std::string& into)
{
    char buf[1 << 16];
    const ssize_t n = ::read(from.get(), buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (n <= 0)
        from.reset();
    else
        c.capture(into, buf, static_cast<std::size_t>(n));
}

}  // namespace

bool Child::Impl::pump_once(Clock::time_point deadline, std::string_view* input)
{
    Fd& in = child.in;
    Fd& out = child.out;
    Fd& err = child.err;
    const int left = static_cast<int>(milliseconds_until(deadline));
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
        read_pipe(*this, out, result.out);
    if (fds[1].revents != 0 && err)
        read_pipe(*this, err, result.err);
    if (fds[2].revents != 0 && in) {
        const ssize_t n = ::write(in.get(), input->data(), input->size());
        if (n > 0)
            input->remove_prefix(static_cast<std::size_t>(n));
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            in.reset();  // EPIPE: the child has closed its input
    }
    return true;
}

void Child::Impl::collect()
{
    if (!child.reap_error.empty())
        throw std::runtime_error(child.reap_error);
    if (const Fd& file = child.file) {
        char buf[4096];
        result.out.clear();
        ssize_t n = 0;
        while (result.out.size() < Child::capture_limit &&
               (n = pread(file.get(), buf, sizeof buf, static_cast<off_t>(result.out.size()))) > 0)
            result.out.append(buf, static_cast<std::size_t>(n));
    }
}

namespace {

// Whether a write that crosses the file size limit is cut short at the
// limit, as on Linux, or fails whole with EFBIG, as it may elsewhere: the
// tests that fill a file expect what fits to be written. A child that
// writes two bytes into a file of one tells.
bool writes_are_cut_short_at_the_size_limit()
{
    Child child({CMMDC_MISBEHAVING_CHILD, "print", "ab"}, OutputTo::limited_file, 1);
    return child.finish().out == "a";
}

}  // namespace

std::string Child::unsupported(OutputTo where)
{
    if (where == OutputTo::full_device && access(full_device_path, W_OK) != 0)
        return std::string("there is no ") + full_device_path;
    if (where == OutputTo::limited_file) {
        static const bool cut_short = writes_are_cut_short_at_the_size_limit();
        if (!cut_short)
            return "here a write that crosses the file size limit fails whole, instead of being cut short";
    }
    return "";
}

Child::Child(const std::vector<std::string>& command, OutputTo where, std::uint64_t file_limit)
    : impl_(std::make_unique<Impl>())
{
    // A child that ends without reading all its input must not kill the test.
    static const bool sigpipe_ignored = std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
    (void)sigpipe_ignored;

    // posix_spawn cannot set a child's resource limits, so the misbehaving
    // child sets the file size limit for itself, and ignores SIGXFSZ so that
    // a write past it fails with EFBIG instead of killing it, then becomes
    // the program.
    std::vector<std::string> full = command;
    if (where == OutputTo::limited_file) {
        full = as_started(command);
        full.insert(full.begin(), {CMMDC_MISBEHAVING_CHILD, "limit-file-size", std::to_string(file_limit)});
    }
    const Argv argv(as_started(full));
    ChildProcess& c = impl_->child;
    PipeEnds in = make_pipe(), out, err = make_pipe();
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
        c.file = make_unlinked_temp_file();
        posix_spawn_file_actions_adddup2(&files.actions, c.file.get(), 1);
        break;
    }
    posix_spawn_file_actions_adddup2(&files.actions, err.write.get(), 2);
    close_above_stderr(files.actions);
    if (where == OutputTo::reader_gone)
        out.read.reset();

    const ShellLikeAttributes attributes;
    const int rc =
        posix_spawn(&c.pid, argv.get()[0], &files.actions, &attributes.attributes, argv.get(), environ);
    if (rc != 0) {
        c.pid = -1;
        fail("cannot start " + command[0], rc);
    }
    // The child's ends close with the locals; ours move into place.
    if (fcntl(in.write.get(), F_SETFL, O_NONBLOCK) != 0)
        fail("fcntl O_NONBLOCK");
    c.in = std::move(in.write);
    c.out = std::move(out.read);
    c.err = std::move(err.read);
}

void exec_with_file_size_limit(const std::string& limit, const std::vector<std::string>& command)
{
    rlimit lower{};
    if (getrlimit(RLIMIT_FSIZE, &lower) != 0)
        fail("getrlimit RLIMIT_FSIZE");
    lower.rlim_cur = static_cast<rlim_t>(std::stoull(limit));
    if (setrlimit(RLIMIT_FSIZE, &lower) != 0)
        fail("setrlimit RLIMIT_FSIZE");
    std::signal(SIGXFSZ, SIG_IGN);
    const Argv argv(command);
    execv(argv.get()[0], argv.get());
    fail("cannot start " + command[0]);
}

void start_in_background(const std::vector<std::string>& command)
{
    const Argv argv(as_started(command));
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv.get()[0], nullptr, nullptr, argv.get(), environ);
    if (rc != 0)
        fail("cannot start " + command[0], rc);
}

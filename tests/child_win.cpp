/*
 * Starts a child process with its standard handles on named pipes, feeds and drains those pipes
 * against a deadline, and ends the child together with all it started. The constructor makes the
 * pipes, then the job, then the suspended process, and lets it run only once it is in the job.
 * After that, pump_once moves data through overlapped operations, one for each stream at a time.
 * kill_tree takes the exit code and stores a failure in end_error instead of throwing it; collect
 * throws it later.
 */
#include "child_impl.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

const std::string_view line_end = "\r\n";
// Zero means that no signal is involved: the tests then expect signal 0 and exit code 1 from a
// child whose reader has gone.
const int broken_pipe_signal = 0;
const int kill_signal = 0;

namespace {

std::string system_message(DWORD error)
{
    char* text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address
    // through the buffer argument, hence the cast of &text. On failure text stays null and size 0,
    // and the result is "error (N)".
    const DWORD size = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                          FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message(text != nullptr ? text : "", size);
    LocalFree(text);
    // System messages end in a full stop and a line end, which would break up the caller's
    // sentence: "Access is denied.\r\n" for error 5 becomes "Access is denied (5)".
    while (!message.empty() && std::strchr("\r\n. ", message.back()) != nullptr)
        message.pop_back();
    return (message.empty() ? "error" : message) + " (" + std::to_string(error) + ")";
}

}  // namespace

void fail(const std::string& what, DWORD error)
{
    throw std::runtime_error(what + ": " + system_message(error));
}

// Runs only with no operation in flight, as started() has not set busy and completed() has cleared
// it, so closing the pipe alone is enough. The stream then tests false, and later start_read and
// start_write calls do nothing.
void Stream::closed_by_child(DWORD error, const char* call)
{
    if (error != ERROR_BROKEN_PIPE && error != ERROR_NO_DATA && error != ERROR_PIPE_NOT_CONNECTED)
        fail(std::string(call) + " on a pipe to the child", error);
    pipe.reset();
}

namespace {

// Makes a pipe: our end in `ours`, and the child's end, returned, which
// only a child started with it in its handle list inherits.
// The name cannot be guessed, the pipe takes one instance only, made here,
// and no client from another machine, so no other process can take the
// child's end first.
Handle open_pipe(Stream& ours, bool child_reads)
{
    static std::random_device random;
    // The process id and four random numbers make up the name, so pipes made by tests running side
    // by side do not collide.
    std::wstring name = L"\\\\.\\pipe\\cmmdc-tests-" + std::to_wstring(GetCurrentProcessId());
    for (int i = 0; i < 4; ++i)
        name += L"-" + std::to_wstring(random());
    // Only our end is overlapped. The direction is seen from here: a child that reads needs an
    // outbound pipe.
    ours.pipe =
        Handle(CreateNamedPipeW(name.c_str(),
                                (child_reads ? PIPE_ACCESS_OUTBOUND : PIPE_ACCESS_INBOUND) |
                                    FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                                1, 1 << 16, 1 << 16, 0, nullptr));
    if (!ours.pipe)
        fail("CreateNamedPipeW", GetLastError());
    // Manual reset, as GetOverlappedResult needs the event to stay set after a wait has seen it.
    // Starting the next read or write clears it.
    ours.done = Handle(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!ours.done)
        fail("CreateEventW", GetLastError());
    ours.overlapped.hEvent = ours.done.get();

    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    // Opening the client end connects it to the waiting instance at once, so ConnectNamedPipe is
    // not needed. Without FILE_FLAG_OVERLAPPED the child gets a handle fit for ordinary blocking
    // reads and writes.
    Handle theirs(
        CreateFileW(name.c_str(),
                    child_reads ? GENERIC_READ | FILE_WRITE_ATTRIBUTES : GENERIC_WRITE | FILE_READ_ATTRIBUTES,
                    0, &inheritable, OPEN_EXISTING, 0, nullptr));
    if (!theirs)
        fail("CreateFileW", GetLastError());
    return theirs;
}

class AttributeList {
public:
    explicit AttributeList(DWORD count)
    {
        SIZE_T size = 0;
        // This call is meant to fail: it only reports the size needed, so its result is not
        // checked.
        InitializeProcThreadAttributeList(nullptr, count, 0, &size);
        storage_.resize(size);
        if (!InitializeProcThreadAttributeList(get(), count, 0, &size))
            fail("InitializeProcThreadAttributeList", GetLastError());
    }
    ~AttributeList() { DeleteProcThreadAttributeList(get()); }
    AttributeList(const AttributeList&) = delete;
    AttributeList& operator=(const AttributeList&) = delete;
    LPPROC_THREAD_ATTRIBUTE_LIST get()
    {
        return reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
    }

private:
    std::vector<unsigned char> storage_;
};

// Converts UTF-8 in two passes, the first only to measure. The length is passed explicitly, so no
// terminator is counted; an empty text gives an empty string.
std::wstring widen(const std::string& text)
{
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

// Quotes one argument so that the C runtime splits it back out whole.
std::wstring quote(const std::wstring& arg)
{
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t ch : arg) {
        if (ch == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are special only before a quote: there each is doubled and one more escapes
        // the quote, so a\"b becomes "a\\\"b". Before any other character they stay as they are.
        quoted.append(ch == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        quoted += ch;
        backslashes = 0;
    }
    quoted.append(2 * backslashes, L'\\');
    quoted += L'"';
    return quoted;
}

// The command line that starts `command`, each word quoted.
std::wstring command_line(const std::vector<std::string>& command)
{
    std::wstring line;
    // quote() returns at least two characters, so the line is empty only before the first word,
    // and an empty argument survives as "".
    for (const std::string& arg : command)
        line += (line.empty() ? L"" : L" ") + quote(widen(arg));
    return line;
}

DWORD milliseconds_left(Clock::time_point deadline)
{
    return static_cast<DWORD>(milliseconds_until(deadline));
}

}  // namespace

// The process handle is signalled once the process has ended. A timeout and a failed wait both
// give false.
bool Child::Impl::ends_by(Clock::time_point deadline)
{
    return WaitForSingleObject(child.process.get(), milliseconds_left(deadline)) == WAIT_OBJECT_0;
}

void Child::Impl::collect()
{
    if (!child.end_error.empty())
        throw std::runtime_error(child.end_error);
}

// Terminates the child's job, which holds the child and whatever it started,
// and collects the child's exit code: killed_exit_code if it was still
// running.
void Child::Impl::kill_tree()
{
    Handle& job = child.job;
    Handle& process = child.process;
    std::string& end_error = child.end_error;
    if (job)
        TerminateJobObject(job.get(), static_cast<UINT>(Child::killed_exit_code));
    if (!process)
        return;
    // Termination is only requested above, so the exit code is read after the wait; a process
    // still running would report STILL_ACTIVE. A child that had already ended keeps its own code.
    const DWORD waited = WaitForSingleObject(process.get(), static_cast<DWORD>(Child::kill_grace.count()));
    DWORD code = 0;
    if (waited != WAIT_OBJECT_0)
        end_error = "the child did not end when terminated: " + system_message(GetLastError());
    else if (!GetExitCodeProcess(process.get(), &code))
        end_error = "GetExitCodeProcess: " + system_message(GetLastError());
    else
        result.exit_code = static_cast<int>(code);
    // Done on failure too: running() turns false, and a second call returns early without touching
    // the result.
    process.reset();
}

// Does one round of I/O. False means the deadline has passed; true means that a wait was answered
// or that no operation is in flight.
bool Child::Impl::pump_once(Clock::time_point deadline, std::string_view* input)
{
    Stream& in = child.in;
    Stream& out = child.out;
    Stream& err = child.err;
    const DWORD left = milliseconds_left(deadline);
    if (left == 0)
        return false;
    out.start_read();
    err.start_read();
    // One write takes at most 65536 bytes, and the view shrinks only when it completes: 100000
    // bytes go out as 65536, then 34464.
    if (input != nullptr && !input->empty())
        in.start_write(*input);
    Stream* busy[3];
    HANDLE events[3];
    DWORD count = 0;
    for (Stream* s : {&in, &out, &err}) {
        // Only streams in flight are waited on, since nothing would set the event of an idle one.
        // busy[i] and events[i] belong together.
        if (s->busy) {
            busy[count] = s;
            events[count++] = s->done.get();
        }
    }
    if (count == 0)
        return true;  // every pipe that was to be used has closed
    const DWORD waited = WaitForMultipleObjects(count, events, FALSE, left);
    if (waited == WAIT_TIMEOUT)
        return false;
    if (waited == WAIT_FAILED)
        fail("WaitForMultipleObjects", GetLastError());
    // The wait ends at the first event, but several may be set, so each stream is asked;
    // completed() gives nothing for one still in flight.
    for (DWORD i = 0; i < count; ++i) {
        Stream& s = *busy[i];
        if (!s.busy)
            continue;  // closed meanwhile, at the capture limit
        const std::optional<DWORD> n = s.completed();
        if (!n)
            continue;
        // If the child closed its end, the count is 0 and the unsent input stays as it is.
        if (&s == &in)
            input->remove_prefix(*n);
        else
            capture(&s == &out ? result.out : result.err, s.buffer, *n);
    }
    return true;
}

std::string Child::unsupported(OutputTo where)
{
    if (where == OutputTo::full_device)
        return "Windows has no device that is always full";
    if (where == OutputTo::limited_file)
        return "Windows has no file size limit";
    return "";
}

// A throw at any step destroys impl_, and closing the job with it kills a child already assigned
// to it.
Child::Child(const std::vector<std::string>& command, OutputTo where, std::uint64_t)
    : impl_(std::make_unique<Impl>())
{
    if (command.empty())
        throw std::invalid_argument("Child: no program to start");
    if (const std::string why = unsupported(where); !why.empty())
        throw std::logic_error("Child: " + why);
    ChildProcess& c = impl_->child;
    // These copies of the child's ends must not outlive the constructor: while one is open for
    // writing, our reads would not see the output end.
    const Handle in = open_pipe(c.in, true);
    const Handle err = open_pipe(c.err, false);
    Handle out;
    if (where != OutputTo::closed)
        out = open_pipe(c.out, false);
    // Closing our end before the start makes even the child's first write fail.
    if (where == OutputTo::reader_gone)
        c.out.reset();

    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = in.get();
    startup.StartupInfo.hStdOutput = out.get();  // null when closed
    startup.StartupInfo.hStdError = err.get();

    // An explicit list, so that no other inheritable handle of this process
    // (another test's pipe, say) leaks into the child.
    HANDLE inherited[3] = {in.get(), err.get(), out.get()};
    // Standard output comes last in the array, so a count of 2 leaves its null handle out of the
    // list. The array must live until CreateProcessW, as the attribute keeps a pointer to it.
    const std::size_t inherited_count = out ? 3 : 2;
    AttributeList attributes(1);
    if (!UpdateProcThreadAttribute(attributes.get(), 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited,
                                   inherited_count * sizeof(HANDLE), nullptr, nullptr))
        fail("UpdateProcThreadAttribute", GetLastError());
    startup.lpAttributeList = attributes.get();

    // CreateProcessW may write into the command line, so it needs a buffer of its own that can be
    // changed.
    std::wstring line = command_line(command);

    c.job = Handle(CreateJobObjectW(nullptr, nullptr));
    if (!c.job)
        fail("CreateJobObjectW", GetLastError());
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!SetInformationJobObject(c.job.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits))
        fail("SetInformationJobObject", GetLastError());

    // DETACHED_PROCESS: the child needs no console, and making one for each
    // child is slow. Suspended until it is in its job, so that nothing it
    // starts escapes the job. Wine now and then fails a start with an
    // internal error (1359) that does not recur: wine-test-launcher runs
    // the test again then.
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE,
                        EXTENDED_STARTUPINFO_PRESENT | DETACHED_PROCESS | CREATE_SUSPENDED, nullptr, nullptr,
                        &startup.StartupInfo, &info))
        fail("cannot start " + command[0], GetLastError());
    const Handle thread(info.hThread);
    c.process = Handle(info.hProcess);
    if (!AssignProcessToJobObject(c.job.get(), c.process.get())) {
        // Saved first, because TerminateProcess may overwrite it. The child is not in the job yet,
        // so closing the job would not end it.
        const DWORD error = GetLastError();
        TerminateProcess(c.process.get(), static_cast<UINT>(Child::killed_exit_code));
        fail("AssignProcessToJobObject", error);
    }
    if (ResumeThread(thread.get()) == static_cast<DWORD>(-1))
        fail("ResumeThread", GetLastError());
    // The child's ends close with the locals.
}

// Makes no job and keeps no handle, so nothing here waits for the new process or ends it. It
// shares the caller's standard handles, and so holds those pipes open while it runs.
void start_in_background(const std::vector<std::string>& command)
{
    std::wstring line = command_line(command);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, DETACHED_PROCESS, nullptr, nullptr,
                        &startup, &info))
        fail("cannot start " + command[0], GetLastError());
    // Closing these handles does not end the process.
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
}

void exec_with_file_size_limit(const std::string&, const std::vector<std::string>&)
{
    throw std::logic_error("Windows has no file size limit");
}

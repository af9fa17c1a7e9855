#include "child.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

// MinGW's libstdc++ already defines it.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

const std::string_view line_end = "\r\n";

namespace {

[[noreturn]] void fail(const std::string& what)
{
    throw std::runtime_error(what + ": error " + std::to_string(GetLastError()));
}

void close_handle(HANDLE& h)
{
    if (h != nullptr)
        CloseHandle(h);
    h = nullptr;
}

struct Pipe {
    HANDLE read = nullptr;
    HANDLE write = nullptr;
};

// Only the child's end may be inherited; ours stays in this process, or
// the child would never see end of input. The buffer holds any input a
// test writes, so writing it never waits on the child.
Pipe make_pipe(bool child_reads)
{
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    Pipe p;
    if (!CreatePipe(&p.read, &p.write, &inheritable, 1 << 16))
        fail("CreatePipe");
    SetHandleInformation(child_reads ? p.write : p.read, HANDLE_FLAG_INHERIT, 0);
    return p;
}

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
        quoted.append(ch == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        quoted += ch;
        backslashes = 0;
    }
    quoted.append(2 * backslashes, L'\\');
    quoted += L'"';
    return quoted;
}

DWORD milliseconds_until(std::chrono::steady_clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return static_cast<DWORD>(std::max<long long>(left.count(), 0));
}

}  // namespace

struct Child::Impl {
    HANDLE process = nullptr;
    HANDLE in = nullptr;
    HANDLE out = nullptr;
    HANDLE err = nullptr;
    Result result;

    bool pump(std::chrono::steady_clock::time_point deadline);
};

bool Child::has_full_device()
{
    return false;
}

Child::Child(const std::vector<std::string>& launcher, Stdout where) : impl_(new Impl)
{
    if (where == Stdout::full_device)
        throw std::logic_error("Windows has no full device");

    Pipe in = make_pipe(true), out, err = make_pipe(false);
    if (where == Stdout::pipe)
        out = make_pipe(false);

    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = in.read;
    startup.StartupInfo.hStdOutput = out.write;  // null when closed
    startup.StartupInfo.hStdError = err.write;

    // An explicit list, so that no other inheritable handle of this process
    // (another test's pipe, say) leaks into the child.
    HANDLE inherited[3] = {in.read, err.write, out.write};
    const std::size_t inherited_count = out.write != nullptr ? 3 : 2;
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<unsigned char> attributes(size);
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes.data());
    if (!InitializeProcThreadAttributeList(list, 1, 0, &size) ||
        !UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited,
                                   inherited_count * sizeof(HANDLE), nullptr, nullptr))
        fail("the inherited handle list");
    startup.lpAttributeList = list;

    std::vector<std::string> args = launcher;
    args.emplace_back(CMMDC_EXE);
    std::wstring command;
    for (const std::string& arg : args)
        command += (command.empty() ? L"" : L" ") + quote(widen(arg));

    // DETACHED_PROCESS: the child needs no console, and making one for each
    // child is slow. Wine now and then fails a start with an internal
    // error that does not recur, so a failed start is tried again.
    PROCESS_INFORMATION info{};
    BOOL started = FALSE;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE,
                                 EXTENDED_STARTUPINFO_PRESENT | DETACHED_PROCESS, nullptr,
                                 nullptr, &startup.StartupInfo, &info);
        if (!started && GetLastError() != ERROR_INTERNAL_ERROR)
            break;
    }
    const DWORD error = GetLastError();
    DeleteProcThreadAttributeList(list);
    close_handle(in.read);
    close_handle(out.write);
    close_handle(err.write);
    impl_->in = in.write;
    impl_->out = out.read;
    impl_->err = err.read;
    if (!started) {
        SetLastError(error);
        fail("CreateProcessW " + args[0]);
    }
    CloseHandle(info.hThread);
    impl_->process = info.hProcess;
}

Child::~Child()
{
    close_handle(impl_->in);
    close_handle(impl_->out);
    close_handle(impl_->err);
    if (impl_->process != nullptr) {
        TerminateProcess(impl_->process, 1);
        WaitForSingleObject(impl_->process, 10000);
        close_handle(impl_->process);
    }
}

void Child::write(std::string_view text)
{
    while (!text.empty() && impl_->in != nullptr) {
        DWORD n = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1 << 16));
        if (!WriteFile(impl_->in, text.data(), chunk, &n, nullptr))
            return;  // the child has closed its input
        text.remove_prefix(n);
    }
}

// Anonymous pipes cannot be waited on, so this looks at both in turn and
// sleeps briefly while neither has anything. Moves what arrives into the
// result; returns false once the deadline has passed.
bool Child::Impl::pump(std::chrono::steady_clock::time_point deadline)
{
    HANDLE* pipe[2] = {&out, &err};
    std::string* sink[2] = {&result.out, &result.err};
    for (;;) {
        bool moved = false;
        for (int i = 0; i < 2; ++i) {
            if (*pipe[i] == nullptr)
                continue;
            DWORD available = 0;
            if (!PeekNamedPipe(*pipe[i], nullptr, 0, nullptr, &available, nullptr)) {
                close_handle(*pipe[i]);  // the child has closed its end
                moved = true;
                continue;
            }
            if (available == 0)
                continue;
            char buf[4096];
            DWORD n = 0;
            if (ReadFile(*pipe[i], buf, std::min<DWORD>(available, sizeof buf), &n, nullptr))
                sink[i]->append(buf, n);
            else
                close_handle(*pipe[i]);
            moved = true;
        }
        if (moved)
            return true;
        if (milliseconds_until(deadline) == 0)
            return false;
        Sleep(1);
    }
}

std::string Child::read_out(std::size_t size, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (impl_->result.out.size() < size && impl_->out != nullptr && impl_->pump(deadline)) {
    }
    return impl_->result.out;
}

Child::Result Child::finish(std::chrono::milliseconds timeout)
{
    Impl& c = *impl_;
    close_handle(c.in);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while ((c.out != nullptr || c.err != nullptr) && c.pump(deadline)) {
    }
    if (c.out != nullptr || c.err != nullptr ||
        // A child that has just closed its pipes is given a moment to end.
        WaitForSingleObject(c.process, std::max<DWORD>(milliseconds_until(deadline), 1000)) !=
            WAIT_OBJECT_0) {
        c.result.timed_out = true;
        TerminateProcess(c.process, 1);
        WaitForSingleObject(c.process, 10000);
    }
    DWORD code = 0;
    if (GetExitCodeProcess(c.process, &code))
        c.result.exit_code = static_cast<int>(code);
    close_handle(c.process);
    return c.result;
}

#pragma once

// What the helper's own tests look at in a process: what it holds open,
// and what it was given of its parent's.

#include <cstddef>
#include <cstdint>
#include <string>

// How many descriptors (POSIX) or handles (Windows) this process has open.
std::size_t open_handle_count();

// How open_handle_count() finds what is open here: the system's own list,
// or the fallback where the system gives none.
const char* handle_listing();

// An inheritable descriptor or handle that this process holds while the
// probe lives, as a test runner's own may be. No child may get it. On
// POSIX it is the highest descriptor the limit allows (up to 4095), so
// that a listing which stops short misses it.
class InheritableProbe {
public:
    InheritableProbe();
    ~InheritableProbe();
    InheritableProbe(const InheritableProbe&) = delete;
    InheritableProbe& operator=(const InheritableProbe&) = delete;
    std::string value() const { return std::to_string(value_); }  // for the child's command line

private:
    std::intptr_t value_;
};

// For the misbehaving child: what it was given of its parent's, as a list
// of numbers. On POSIX every open descriptor; on Windows 0, 1 and 2 for
// each valid standard handle, then the probe's value if the handle there
// is an inherited event, as the probe is. Exactly "0 1 2" is a clean start.
std::string inherited_handles(const std::string& probe);

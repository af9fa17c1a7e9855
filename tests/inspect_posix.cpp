#include "inspect.h"

#include "child_impl.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Every descriptor this process has open, in increasing order. Linux's
// /proc/self/fd lists them exactly, which /dev/fd does not everywhere
// (without fdescfs FreeBSD shows 0, 1 and 2 only). Elsewhere each number
// below the descriptor limit is asked after: one at or above it can be
// open only if the limit was lowered after it was opened, here (which this
// process never does) or in a parent that passed it on.
struct Descriptors {
    std::vector<int> fds;
    const char* listing;  // how they were found
};

Descriptors open_descriptors()
{
    std::vector<int> fds;
    if (CMMDC_HAVE_PROC_SELF_FD) {
        if (DIR* dir = opendir("/proc/self/fd")) {
            while (const dirent* entry = readdir(dir)) {
                if (entry->d_name[0] != '.')
                    fds.push_back(std::atoi(entry->d_name));
            }
            const int own = dirfd(dir);
            closedir(dir);
            fds.erase(std::remove(fds.begin(), fds.end(), own), fds.end());
            std::sort(fds.begin(), fds.end());
            return {fds, "/proc/self/fd"};
        }
    }
    const int end = descriptor_limit();
    for (int fd = 0; fd < end; ++fd) {
        if (is_open(fd))
            fds.push_back(fd);
    }
    return {fds, "fcntl below the descriptor limit"};
}

}  // namespace

std::size_t open_handle_count()
{
    return open_descriptors().fds.size();
}

const char* handle_listing()
{
    return open_descriptors().listing;
}

InheritableProbe::InheritableProbe()
{
    const Fd null(::open("/dev/null", O_RDONLY));  // no O_CLOEXEC
    if (!null)
        fail("open /dev/null");
    const int highest = std::min(descriptor_limit(), 4096) - 1;
    // F_DUPFD takes the lowest free number from `highest` on, and makes a
    // copy that is not close-on-exec.
    value_ = fcntl(null.get(), F_DUPFD, highest);
    if (value_ < 0)
        fail("fcntl F_DUPFD " + std::to_string(highest));
}

InheritableProbe::~InheritableProbe()
{
    ::close(static_cast<int>(value_));
}

std::string inherited_handles(const std::string&)
{
    std::string list;
    for (const int fd : open_descriptors().fds)
        list += (list.empty() ? "" : " ") + std::to_string(fd);
    return list;
}

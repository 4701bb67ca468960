// An uncontained run restricted with Landlock, the kernel's own restriction of what an
// unprivileged process may open: see sandbox_parts.hpp.
#include "sandbox_parts.hpp"

#include <fcntl.h>
#include <linux/landlock.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>

namespace sandbox {
namespace {

// The rule set as the kernel takes it, newer than some systems' headers, whose
// struct has the first field alone (the kernel takes a shorter struct, and a longer one whose
// fields it does not know are zero).
struct landlock_rules {
    std::uint64_t fs;
    std::uint64_t net;     // from version 4: TCP bind and connect
    std::uint64_t scoped;  // from version 6: signals and abstract sockets beyond the run
};
constexpr std::uint64_t fs_execute = LANDLOCK_ACCESS_FS_EXECUTE;
constexpr std::uint64_t fs_write = LANDLOCK_ACCESS_FS_WRITE_FILE;
constexpr std::uint64_t fs_read = LANDLOCK_ACCESS_FS_READ_FILE;
constexpr std::uint64_t fs_read_dir = LANDLOCK_ACCESS_FS_READ_DIR;
constexpr std::uint64_t fs_version_1 = (LANDLOCK_ACCESS_FS_MAKE_SYM << 1U) - 1;
constexpr std::uint64_t fs_refer = 1ULL << 13U;
constexpr std::uint64_t fs_truncate = 1ULL << 14U;
constexpr std::uint64_t fs_ioctl_dev = 1ULL << 15U;
constexpr std::uint64_t net_bind_and_connect = 3;
constexpr std::uint64_t scope_unix_and_signal = 3;
constexpr std::uint64_t file_rights = fs_execute | fs_write | fs_read | fs_truncate | fs_ioctl_dev;

// Allows `rights` beneath `path` (of a file, the rights a file can have); a path that is not there
// is left out.
void allow(int rules, const char* path, std::uint64_t rights)
{
    const int fd = open(path, O_PATH | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info {};
    if (fstat(fd, &info) == 0) {
        landlock_path_beneath_attr beneath{};
        beneath.allowed_access = S_ISDIR(info.st_mode) ? rights : rights & file_rights;
        beneath.parent_fd = fd;
        syscall(SYS_landlock_add_rule, rules, LANDLOCK_RULE_PATH_BENEATH, &beneath, 0);
    }
    close(fd);
}

}  // namespace

void restrict_run(const std::string& dir, const char* const* files, const std::vector<std::string>& readable)
{
    const long version = syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    if (version < 1)
        return;
    landlock_rules wanted{fs_version_1, 0, 0};
    if (version >= 2)
        wanted.fs |= fs_refer;
    if (version >= 3)
        wanted.fs |= fs_truncate;
    if (version >= 4)
        wanted.net = net_bind_and_connect;
    if (version >= 5)
        wanted.fs |= fs_ioctl_dev;
    if (version >= 6)
        wanted.scoped = scope_unix_and_signal;
    const long rules = syscall(SYS_landlock_create_ruleset, &wanted, sizeof wanted, 0);
    if (rules < 0)
        fail("the restriction of what it may open");
    const int ruleset = static_cast<int>(rules);
    const std::uint64_t read = fs_execute | fs_read | fs_read_dir;
    for (const std::string& path : readable)
        allow(ruleset, path.c_str(), read);
    for (const char* const* file = files; *file != nullptr; ++file)
        allow(ruleset, *file, read);
    allow(ruleset, "/proc/self", fs_read | fs_read_dir);
    allow(ruleset, "/dev", (fs_read | fs_write | fs_read_dir | fs_ioctl_dev) & wanted.fs);
    allow(ruleset, dir.c_str(), wanted.fs);
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || syscall(SYS_landlock_restrict_self, ruleset, 0) != 0)
        fail("the restriction of what it may open");
    close(ruleset);
}

}  // namespace sandbox

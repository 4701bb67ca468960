// Writing a report's file safely: see class_write.hpp.
#include "class_write.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace class_report {

namespace fs = std::filesystem;

std::string write_safely(const std::string& path, const std::string& content)
{
    struct stat st {};
    const bool existed = ::lstat(path.c_str(), &st) == 0;
    if (existed && S_ISLNK(st.st_mode))
        return path + " is a symbolic link: not followed, nothing written";
    if (existed && !S_ISREG(st.st_mode))
        return path + " is not a regular file: nothing written";
    if (!existed && errno != ENOENT)
        return "cannot write " + path + ": " + std::strerror(errno);
    const fs::path target(path);
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string hidden = ".";
    hidden.append(target.filename().string()).append(".XXXXXX");
    std::string temporary = (dir / hidden).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return "cannot write " + path + ": " + std::strerror(errno);
    // The file's own mode where there was one, else what the umask leaves.
    mode_t mode = st.st_mode & 07777;
    if (!existed) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    bool ok = ::fchmod(fd, mode) == 0;
    for (std::size_t done = 0; ok && done < content.size();) {
        const ssize_t wrote = ::write(fd, content.data() + done, content.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        ok = wrote > 0;
        done += ok ? static_cast<std::size_t>(wrote) : 0;
    }
    const int error = errno;
    ok = ::close(fd) == 0 && ok;
    // rename replaces whatever is at the path by then, a link itself rather than what it points to.
    if (!ok || ::rename(temporary.c_str(), path.c_str()) != 0) {
        const int failed = ok ? errno : error;
        ::unlink(temporary.c_str());
        return "cannot write " + path + ": " + std::strerror(failed);
    }
    return "";
}

}  // namespace class_report

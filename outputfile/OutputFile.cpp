#include "outputfile/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace outputfile {

namespace {

std::string reason(int error)
{
    return std::strerror(error);
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links from `path` as long as they lead somewhere that does not exist yet, so
// that `path` ends as the file to make. Returns 0 or the errno that stopped it.
int followLinksToNothing(std::string& path)
{
    // As many links as the system itself follows before giving up.
    constexpr int kMaxLinks = 40;
    for (int links = 0;; ++links) {
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(st.st_mode)) return 0;
        if (links == kMaxLinks) return ELOOP;
        std::string target(PATH_MAX, '\0');
        const ssize_t n = readlink(path.c_str(), target.data(), target.size());
        if (n < 0) return errno;
        target.resize(std::size_t(n));
        path = target.starts_with('/') ? target : folderOf(path) + "/" + target;
    }
}

}  // namespace

int writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        bytes.remove_prefix(std::size_t(n));
    }
    return 0;
}

bool replacesAFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool writesThrough(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode));
}

OutputFile::~OutputFile()
{
    discard();
}

void OutputFile::discard()
{
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.empty()) ::unlink(m_temporary.c_str());
    m_temporary.clear();
}

bool OutputFile::open(const std::string& path, std::string& error, Pipe pipe)
{
    discard();
    m_target = path;
    m_mode = -1;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            error = reason(EISDIR);
            return false;
        }
        if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)) {
            // Written through: never replaced, never made a regular file. A pipe waits here for
            // its reader, as for any program that writes to one, unless told not to wait.
            const int wait = pipe == Pipe::WaitForReader ? 0 : O_NONBLOCK;
            m_fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | wait);
            if (m_fd < 0) {
                error = errno == ENXIO && S_ISFIFO(st.st_mode) ? "no program is reading from the pipe"
                                                               : reason(errno);
                return false;
            }
            // What was opened is still what was looked at: it may have changed in between.
            if (fstat(m_fd, &st) != 0 || !(S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode))) {
                discard();
                error = "it changed while it was being opened";
                return false;
            }
            // Only the opening does not wait: the bytes go as fast as the reader takes them.
            if (wait && ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK) != 0) {
                error = reason(errno);
                discard();
                return false;
            }
            m_direct = true;
            return true;
        }
        if (!S_ISREG(st.st_mode)) {
            error = "not a regular file, a pipe or a character device";
            return false;
        }
        // A file the person may not write is not replaced either.
        if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
            error = reason(errno);
            return false;
        }
        m_mode = int(st.st_mode & 0777);
        // Through any symbolic links to the file itself, so that the links stay.
        if (char* real = realpath(path.c_str(), nullptr)) {
            m_target = real;
            std::free(real);
        }
    } else if (errno != ENOENT) {
        error = reason(errno);
        return false;
    } else if (const int e = followLinksToNothing(m_target)) {
        error = reason(e);
        return false;
    }

    // Written beside the target under a short name of its own, then renamed over it. A name
    // the folder cannot hold is found now rather than after the painting.
    const std::string folder = folderOf(m_target);
    const long longest = pathconf(folder.c_str(), _PC_NAME_MAX);
    if (longest > 0 && nameOf(m_target).size() > std::size_t(longest)) {
        error = reason(ENAMETOOLONG);
        return false;
    }
    std::string temporary = folder + "/." + m_owner + "-XXXXXX";
    m_fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (m_fd < 0) {
        error = reason(errno);
        return false;
    }
    m_temporary = temporary;
    m_direct = false;
    return true;
}

bool OutputFile::write(std::string_view bytes, std::string& error)
{
    if (const int e = writeAll(m_fd, bytes)) {
        error = reason(e);
        return false;
    }
    return true;
}

bool OutputFile::commit(std::string& error)
{
    const int fd = m_fd;
    m_fd = -1;
    if (m_direct) {
        if (::close(fd) != 0) {
            error = reason(errno);
            return false;
        }
        return true;
    }
    // A temporary file is private to its owner; the picture gets the permissions of the file
    // it replaces, or those of a new file.
    mode_t mode = mode_t(m_mode);
    if (m_mode < 0) {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    int failed = fchmod(fd, mode) == 0 ? 0 : errno;
    // Some file systems report a failed write only when the file is closed.
    if (::close(fd) != 0 && !failed) failed = errno;
    if (!failed && std::rename(m_temporary.c_str(), m_target.c_str()) != 0) failed = errno;
    if (failed) {
        error = reason(failed);
        return false;
    }
    m_temporary.clear();
    return true;
}

}  // namespace outputfile

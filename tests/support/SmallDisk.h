#pragma once
// A small disk over a folder, for as long as the object lives: a tmpfs of `size` (say "64k"),
// where this process may mount one (as the superuser); mounted() tells whether it could.
#include <sys/mount.h>
#include <unistd.h>

#include <string>

namespace testsupport {

class SmallDisk {
public:
    SmallDisk(std::string folder, const char* size) : m_folder(std::move(folder))
    {
        const std::string options = std::string("size=") + size;
        m_mounted = ::geteuid() == 0 && ::mount("tmpfs", m_folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted) ::umount2(m_folder.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }

private:
    std::string m_folder;
    bool m_mounted = false;
};

}  // namespace testsupport

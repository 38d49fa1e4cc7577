#pragma once

// Where chartpng writes its picture. A regular file (or a path where nothing is yet) is written
// under a temporary name in the same folder and renamed into place when complete, so a failure
// leaves nothing behind and an existing file is replaced whole or not at all. A pipe or a
// character device (a terminal, /dev/null, /dev/stdout on a pipe) is written to directly and
// stays what it is. A directory, socket or block device is refused. Symbolic links are followed
// to their target, which is what gets written; the link stays.

#include <QIODevice>

#include <memory>
#include <string>

namespace chartpng {

// Writes straight to a file descriptor; a failed write keeps the system's reason as its error
// string.
class DescriptorDevice : public QIODevice {
public:
    explicit DescriptorDevice(int fd) : m_fd(fd) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    int m_fd;
};

class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // Removes the temporary file unless commit() succeeded.
    ~OutputFile();

    // Decides how `path` is written and opens what will be written. False with the reason.
    bool open(const std::string& path, std::string& error);
    QIODevice& device() { return *m_device; }
    // Puts the written bytes in place. False with the reason.
    bool commit(std::string& error);

private:
    void discard();

    int m_fd = -1;
    bool m_direct = false;
    std::string m_target;  // the file that gets the picture
    std::string m_temporary;  // the file written meanwhile, when not writing directly
    std::unique_ptr<DescriptorDevice> m_device;
};

}  // namespace chartpng

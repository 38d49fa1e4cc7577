#pragma once

// Where a picture goes when a person names the file: chartpng's -o and the share sheet's Save to
// File write through this one writer, so that both keep the same promises.
//
// A regular file (or a path where nothing is yet) is written under a temporary name in the same
// folder and renamed into place when complete, so a failure leaves nothing behind and an existing
// file is replaced whole or not at all. A file the person may not write is refused, as the
// shell's `>` refuses it, and a replaced file keeps its permissions; a new one gets those of any
// new file. A pipe or a character device (a terminal, /dev/null, /dev/stdout on a pipe) is
// written to directly and stays what it is. A directory, socket or block device is refused.
// Symbolic links are followed to their target, which is what gets written; the link stays.

#include <string>
#include <string_view>

namespace outputfile {

// Writes all of `bytes` to the file descriptor, going on after an interrupted call. Returns 0,
// or the errno of the failed write (EIO when a write took nothing without saying why).
int writeAll(int fd, std::string_view bytes);

// Whether writing to `path` would replace a regular file that is there now (through links).
bool replacesAFile(const std::string& path);
// Whether `path` names a pipe or a character device (through links), which are written through.
bool writesThrough(const std::string& path);

class OutputFile {
public:
    // What opening a pipe does when no program reads from it yet.
    enum class Pipe {
        WaitForReader,  // as any program writing to a pipe does
        RefuseWithoutReader,  // for a program that must not stop and wait
    };

    // The temporary file is hidden and named after its `owner`: ".owner-XXXXXX".
    explicit OutputFile(std::string owner) : m_owner(std::move(owner)) {}
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // Removes the temporary file unless commit() succeeded.
    ~OutputFile();

    // Decides how `path` is written and opens what will be written. False with the reason.
    bool open(const std::string& path, std::string& error, Pipe pipe = Pipe::WaitForReader);
    // Where the bytes go until commit().
    int fd() const { return m_fd; }
    bool write(std::string_view bytes, std::string& error);
    // The file written under a temporary name until commit(), empty when writing through: a
    // program that is interrupted meanwhile removes it.
    const std::string& temporaryName() const { return m_temporary; }
    // Puts the written bytes in place. False with the reason.
    bool commit(std::string& error);
    // Gives up: the temporary file goes, whatever was there stays.
    void discard();

private:
    std::string m_owner;
    int m_fd = -1;
    bool m_direct = false;
    int m_mode = -1;  // the permissions of the file replaced; -1 for a new file
    std::string m_target;  // the file that gets the picture
    std::string m_temporary;  // the file written meanwhile, when not writing directly
};

}  // namespace outputfile

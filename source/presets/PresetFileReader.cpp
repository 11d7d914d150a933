#include "presets/PresetFileReader.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace scorchwire {

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd(fd) {}
    ~FileDescriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd; }

private:
    int fd;
};

} // namespace

bool readPresetFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    if (path.empty())
        return false;
    // Non-blocking, so that opening a FIFO does not wait for a writer.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0)
        return false;
    struct stat info {};
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0
        || static_cast<uint64_t>(info.st_size) > kMaxPresetFileBytes)
        return false;

    // One byte more than allowed tells a file that grew since fstat from one that did not.
    std::vector<uint8_t> data(static_cast<size_t>(info.st_size) + 1);
    size_t filled = 0;
    while (filled < data.size()) {
        const ssize_t got = ::read(file.get(), data.data() + filled, data.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        filled += static_cast<size_t>(got);
    }
    if (filled == 0 || filled > kMaxPresetFileBytes)
        return false;
    data.resize(filled);
    bytes = std::move(data);
    return true;
}

} // namespace scorchwire

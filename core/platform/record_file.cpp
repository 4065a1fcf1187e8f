#include "platform/record_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dormica::platform {

namespace {

Error ioError(const std::string& what, const std::filesystem::path& path, int err)
{
    return makeError(what + " " + path.string() + ": " + std::strerror(err), err);
}

class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

} // namespace

RecordFile::RecordFile(std::filesystem::path path, std::size_t recordLength)
    : m_path(std::move(path)), m_length(recordLength)
{
}

Result<std::size_t> RecordFile::recordCount() const
{
    struct stat st {};
    if (::stat(m_path.c_str(), &st) != 0) {
        if (errno == ENOENT)
            return std::size_t{0};
        return ioError("Cannot read", m_path, errno);
    }
    return static_cast<std::size_t>((st.st_size + static_cast<off_t>(m_length) - 1) / static_cast<off_t>(m_length));
}

Result<std::vector<std::uint8_t>> RecordFile::read(std::size_t number) const
{
    std::vector<std::uint8_t> bytes(m_length, 0);
    if (number < 1)
        return makeError("Record number " + std::to_string(number) + " is not valid", 63);
    Fd fd(::open(m_path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT)
            return bytes;
        return ioError("Cannot open", m_path, errno);
    }
    const off_t offset = static_cast<off_t>((number - 1) * m_length);
    std::size_t done = 0;
    while (done < m_length) {
        const ssize_t n = ::pread(fd.get(), bytes.data() + done, m_length - done, offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return ioError("Cannot read", m_path, errno);
        }
        if (n == 0)
            break;  // past the end: the rest stays zero
        done += static_cast<std::size_t>(n);
    }
    return bytes;
}

Result<std::vector<std::uint8_t>> RecordFile::readAll() const
{
    auto count = recordCount();
    if (!count)
        return count.error();
    std::vector<std::uint8_t> bytes(*count * m_length, 0);
    if (bytes.empty())
        return bytes;
    Fd fd(::open(m_path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return ioError("Cannot open", m_path, errno);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return ioError("Cannot read", m_path, errno);
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return bytes;
}

Result<void> RecordFile::write(std::size_t number, const std::uint8_t* bytes) const
{
    if (number < 1)
        return makeError("Record number " + std::to_string(number) + " is not valid", 63);
    Fd fd(::open(m_path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    if (fd.get() < 0)
        return ioError("Cannot open", m_path, errno);
    const off_t offset = static_cast<off_t>((number - 1) * m_length);
    std::size_t done = 0;
    while (done < m_length) {
        const ssize_t n = ::pwrite(fd.get(), bytes + done, m_length - done, offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return ioError("Cannot write", m_path, errno);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fdatasync(fd.get()) != 0)
        return ioError("Cannot flush", m_path, errno);
    if (::close(fd.release()) != 0)
        return ioError("Cannot close", m_path, errno);
    return {};
}

} // namespace dormica::platform

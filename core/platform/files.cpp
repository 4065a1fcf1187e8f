/*
 * Implements the file helpers on POSIX calls and std::filesystem. readFile and writeFileAtomic are
 * the base that copyFileAtomic, fileMerge, setFileLines and replaceFileSet build on, and each call
 * that can fail returns a Result whose text comes from ioError or makeError. Writes that replace a
 * file go through a temporary name beside it that carries the process id, so two processes never
 * share a temporary, and the final rename is what makes the new contents visible. The folder
 * helpers swallow filesystem errors through std::error_code, except clearFolder, which reports
 * them and checks its target with isStrictlyInside.
 */
#include "platform/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace dormica::platform {

namespace {

// Builds messages such as "Cannot open <path>: <system text>" and keeps the errno value as the
// error's number.
Error ioError(const std::string& what, const fs::path& path, int err)
{
    return makeError(what + " " + path.string() + ": " + std::strerror(err), err);
}

} // namespace

Result<std::string> readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A failed open may leave errno at 0; ENOENT is reported then, so the error always carries a
    // number.
    if (!in)
        return ioError("Cannot open", path, errno ? errno : ENOENT);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only bad() marks a failed read; reaching the end of the file is not one.
    if (in.bad())
        return ioError("Cannot read", path, errno ? errno : EIO);
    return data;
}

Result<void> writeFileAtomic(const fs::path& path, std::string_view bytes, bool ownerOnly)
{
    // The temporary sits in the same folder, so the rename stays on one filesystem; "club.ini"
    // written by process 4321 goes through "club.ini.tmp4321".
    const fs::path temp = path.string() + ".tmp" + std::to_string(::getpid());
    // O_TRUNC discards a temporary left by an earlier process with the same id; the mode only
    // applies when the file is created.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, ownerOnly ? 0600 : 0644);
    if (fd < 0)
        return ioError("Cannot create", temp, errno);
    std::size_t done = 0;
    // write may take fewer bytes than asked, so the loop resumes at `done`; EINTR is retried, and
    // any other error removes the temporary.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            return ioError("Cannot write", temp, err);
        }
        done += static_cast<std::size_t>(n);
    }
    // fsync runs before the rename so the new bytes are on disk before they replace the old file;
    // errno is saved before unlink can change it.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return ioError("Cannot write", temp, err);
    }
    // rename replaces an existing target in one step, so a reader sees the old file or the new
    // one, never a mix.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return ioError("Cannot replace", path, err);
    }
    return {};
}

Result<void> replaceFileSet(const fs::path& folder, const std::vector<NamedFile>& files,
                            const std::function<bool(const std::string& name)>& stale)
{
    // This suffix marks this call's temporaries, so the stale scan below can tell them apart from
    // other files.
    const std::string suffix = ".new" + std::to_string(::getpid());
    std::vector<fs::path> written;
    auto discard = [&written] {
        std::error_code ec;
        for (const auto& p : written)
            fs::remove(p, ec);
    };
    for (const auto& f : files) {
        const fs::path temp = folder / (f.name + suffix);
        // Each temporary is itself written atomically, through a second name such as
        // "page.htm.new4321.tmp4321".
        if (auto w = writeFileAtomic(temp, f.bytes); !w) {
            discard();
            return w;
        }
        written.push_back(temp);
    }
    std::error_code ec;
    // Stale files are removed only after every temporary is written, so a failed write leaves the
    // folder untouched.
    if (stale) {
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            std::error_code fileEc;
            const std::string name = entry.path().filename().string();
            if (!entry.is_regular_file(fileEc) || !stale(name))
                continue;
            bool isNew = false;
            // A file is spared when it has one of the new names or is one of this call's
            // temporaries, even when `stale` selects it.
            for (const auto& f : files)
                isNew = isNew || f.name == name || f.name + suffix == name;
            if (!isNew)
                fs::remove(entry.path(), fileEc);
        }
    }
    // written[i] belongs to files[i] because both were filled in the same order.
    for (std::size_t i = 0; i < files.size(); ++i) {
        const fs::path target = folder / files[i].name;
        if (::rename(written[i].c_str(), target.c_str()) != 0) {
            const int err = errno;
            discard();
            return ioError("Cannot replace", target, err);
        }
    }
    return {};
}

Result<void> copyFileAtomic(const fs::path& from, const fs::path& to)
{
    auto bytes = readFile(from);
    if (!bytes)
        return bytes.error();
    return writeFileAtomic(to, *bytes);
}

Result<std::uintmax_t> appendFile(const fs::path& path, std::string_view bytes)
{
    std::error_code ec;
    // The size is taken before the append so the caller learns where the new bytes start; a
    // missing file counts as 0.
    const std::uintmax_t before = fs::exists(path, ec) ? fs::file_size(path, ec) : 0;
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out)
        return ioError("Cannot open", path, errno ? errno : EACCES);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out)
        return ioError("Cannot write", path, errno ? errno : EIO);
    // Returns the offset, not the new length: appending 20 bytes to a 100-byte file returns 100.
    return before;
}

Result<std::uintmax_t> fileMerge(const fs::path& source, const fs::path& target)
{
    auto data = readFile(source);
    if (!data)
        return data.error();
    return appendFile(target, *data);
}

Result<std::vector<std::string>> setFileLines(const fs::path& path, bool stripQuotes)
{
    auto data = readFile(path);
    if (!data)
        return data.error();
    std::string text;
    text.reserve(data->size());
    // Carriage returns, and double quotes on request, are dropped before splitting, so "a\r\nb\n"
    // gives "a", "b" and a final "".
    for (char c : *data) {
        if (c == '\r' || (stripQuotes && c == '"'))
            continue;
        text += c;
    }
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The text after the last line feed becomes the final element, so an empty file gives one
    // empty element.
    while (true) {
        const auto nl = text.find('\n', start);
        if (nl == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    return lines;
}

void makeFolder(const fs::path& path)
{
    std::error_code ec;
    fs::create_directories(path, ec);
}

bool isStrictlyInside(const fs::path& inner, const fs::path& outer)
{
    std::error_code ec;
    // weakly_canonical resolves "." and ".." and the links of the existing part, so "data/x/.."
    // counts as "data" itself; any error answers false.
    const fs::path a = fs::weakly_canonical(inner, ec);
    if (ec)
        return false;
    const fs::path b = fs::weakly_canonical(outer, ec);
    if (ec)
        return false;
    auto ai = a.begin();
    // Compares whole elements, not strings: "/data/club" is inside "/data" but "/database" is not,
    // since "database" differs from "data".
    for (auto bi = b.begin(); bi != b.end(); ++bi) {
        if (bi->empty())
            continue;  // trailing separator
        if (ai == a.end() || *ai != *bi)
            return false;
        ++ai;
    }
    // At least one more non-empty element: strictly inside.
    for (; ai != a.end(); ++ai)
        if (!ai->empty())
            return true;
    // Equal paths end here: "/data" is not strictly inside "/data".
    return false;
}

Result<void> clearFolder(const fs::path& folder, const fs::path& dataFolder)
{
    if (folder.empty())
        return makeError("No folder was given to clear.", EINVAL);
    // This refusal keeps the data folder itself and anything outside it from being emptied.
    if (dataFolder.empty() || !isStrictlyInside(folder, dataFolder))
        return makeError("Error " + std::to_string(EACCES) + " clearing folder " + folder.string() +
                             ": only folders inside the data folder can be cleared",
                         EACCES);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::error_code fileEc;
        // is_regular_file follows links, so the is_symlink test keeps a link to a file from being
        // removed; sub-folders stay too.
        if (entry.is_regular_file(fileEc) && !entry.is_symlink(fileEc))
            fs::remove(entry.path(), fileEc);
        // The first failure stops the loop; files already removed stay removed.
        if (fileEc)
            return makeError("Error " + std::to_string(fileEc.value()) + " clearing folder " + folder.string(),
                             fileEc.value());
    }
    // ec is set when the folder cannot be listed, for example when it does not exist.
    if (ec)
        return makeError("Error " + std::to_string(ec.value()) + " clearing folder " + folder.string(), ec.value());
    return {};
}

bool folderExists(const fs::path& path)
{
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool fileExists(const fs::path& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::vector<std::string> copyMissingFiles(const fs::path& from, const fs::path& to)
{
    std::vector<std::string> copied;
    std::error_code ec;
    // A missing source folder copies nothing and returns an empty list.
    if (!fs::is_directory(from, ec))
        return copied;
    for (const auto& entry : fs::directory_iterator(from, ec)) {
        std::error_code fileEc;
        if (!entry.is_regular_file(fileEc))
            continue;
        const fs::path target = to / entry.path().filename();
        // An existing file in `to` is never overwritten, so a user's changed copy survives.
        if (fs::exists(target, fileEc))
            continue;
        if (fs::copy_file(entry.path(), target, fileEc)) {
            // Shipped files are read-only where they come from; the copy is the user's.
            fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                        fs::perms::others_read,
                            fileEc);
            // Only names whose copy succeeded are reported; a failed copy is skipped silently.
            copied.push_back(entry.path().filename().string());
        }
    }
    return copied;
}

} // namespace dormica::platform

/*
 * Reads, writes and deletes whole files, turning failures into filesystem_error. Both WriteFile
 * forms end in WriteBytes and ReadFileByte goes through ReadFile, so the error checks sit in one
 * place. No state is kept between calls.
 */
#include "game/services/FileUltil.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

namespace game {
namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const char* what, const fs::path& path, std::error_code ec) {
    throw fs::filesystem_error(what, path, ec);
}

// Streams carry no error code, so the cause is taken from errno, which callers clear first. EIO
// stands in when errno is still 0, as code 0 would read as success.
[[noreturn]] void FailErrno(const char* what, const fs::path& path) {
    Fail(what, path, std::error_code(errno ? errno : EIO, std::generic_category()));
}

}  // namespace

// False for a folder, and also when the path cannot be examined, because the error code is
// dropped.
bool FileUltil::IsFileExists(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

void FileUltil::DeleteFile(const fs::path& path) {
    std::error_code ec;
    // Checked first because fs::remove would also delete an empty folder.
    if (fs::is_directory(path, ec))
        Fail("cannot delete a folder as a file", path, std::make_error_code(std::errc::is_a_directory));
    fs::remove(path, ec);
    if (ec) Fail("cannot delete file", path, ec);
}

void FileUltil::DeleteFolder(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_directory(path, ec)) return;
    fs::remove_all(path, ec);
    if (ec) Fail("cannot delete folder", path, ec);
}

void FileUltil::WriteBytes(const fs::path& path, const char* data, size_t size, bool isReplace) {
    std::error_code ec;
    // A bare name such as "a.txt" has no parent, so there is no folder to create.
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), ec);
        if (ec) Fail("cannot create folder", path.parent_path(), ec);
    }
    if (isReplace && IsFileExists(path)) DeleteFile(path);
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) FailErrno("cannot open file for writing", path);
    out.write(data, static_cast<std::streamsize>(size));
    // Closing flushes the buffered bytes, so a failure at that point is still seen by the check
    // below.
    out.close();
    if (!out) FailErrno("cannot write file", path);
}

void FileUltil::WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes, bool isReplace) {
    WriteBytes(path, reinterpret_cast<const char*>(bytes.data()), bytes.size(), isReplace);
}

void FileUltil::WriteFile(const fs::path& path, std::string_view text, bool isReplace) {
    WriteBytes(path, text.data(), text.size(), isReplace);
}

std::string FileUltil::ReadFile(const fs::path& path) {
    std::error_code ec;
    // Some platforms let a folder be opened as a stream and fail only on reading.
    if (fs::is_directory(path, ec))
        Fail("cannot read a folder as a file", path, std::make_error_code(std::errc::is_a_directory));
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) FailErrno("cannot open file", path);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) FailErrno("cannot read file", path);
    return text;
}

std::vector<uint8_t> FileUltil::ReadFileByte(const fs::path& path) {
    std::string text = ReadFile(path);
    return {text.begin(), text.end()};
}

std::optional<fs::path> FileUltil::PathInDataFolder(const fs::path& dataFolder, std::string_view relative) {
    fs::path part{std::string(relative)};
    // On Windows "C:x" and "\x" are not absolute, yet joining either one with operator/ would
    // discard all or part of dataFolder.
    if (relative.empty() || part.is_absolute() || part.has_root_name() || part.has_root_directory())
        return std::nullopt;
    // Compares whole components: "a/../b" is refused, while "a..b" passes.
    for (const fs::path& piece : part) {
        if (piece == "..") return std::nullopt;
    }
    return dataFolder / part;
}

}  // namespace game

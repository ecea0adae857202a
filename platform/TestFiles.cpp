// The task tests' file work on std::filesystem; only the conversion between
// UTF-8 names and the system's path type differs per system.
#include "platform/TestFiles.h"

#include "base/Errors.h"
#include "platform/TestFilesPath.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

namespace Platform {
namespace {

namespace fs = std::filesystem;

// Compares with the portable std::errc conditions, so Linux errno values and Windows error codes
// reach the same wording; a code that matches none of them is shown by its number.
std::string Reason(const std::error_code& error)
{
    if (error == std::errc::no_such_file_or_directory)
        return "файл или папка не найдены";
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted)
        return "нет доступа";
    if (error == std::errc::not_a_directory)
        return "это не папка";
    if (error == std::errc::is_a_directory)
        return "это папка, а не файл";
    if (error == std::errc::no_space_on_device)
        return "на диске нет места";
    if (error == std::errc::read_only_file_system)
        return "диск доступен только для чтения";
    if (error == std::errc::file_exists)
        return "такой файл уже есть";
    return "системная ошибка " + std::to_string(error.value());
}

// action continues the words «Не удалось», so it has to be an infinitive phrase: "прочитать файл"
// with a.txt gives «Не удалось прочитать файл "a.txt": нет доступа.»
[[noreturn]] void Fail(const char* action, const std::string& path, const std::error_code& error)
{
    throw Routines::IoError(std::string("Не удалось ") + action + " \"" + path + "\": " + Reason(error) + ".");
}

} // namespace

std::vector<FolderEntry> ListFiles(const std::string& folder)
{
    std::vector<FolderEntry> entries;
    std::error_code error;
    fs::directory_iterator it(NativePath(folder), error);
    if (error)
        Fail("прочитать папку", folder, error);
    // A failed increment turns the iterator into the end iterator, so the loop simply stops. The
    // check of error after it tells that from a finished listing; without it a partial list would
    // pass as complete.
    for (; it != fs::directory_iterator(); it.increment(error)) {
        // Kept apart from error, so that an entry deleted while the folder is being listed is
        // skipped, or listed with size 0, instead of failing the whole listing.
        std::error_code statError;
        if (!it->is_regular_file(statError))
            continue;
        const std::uintmax_t size = it->file_size(statError);
        entries.push_back({Utf8Name(it->path().filename()), statError ? 0 : static_cast<std::uint64_t>(size)});
    }
    if (error)
        Fail("прочитать папку", folder, error);
    return entries;
}

std::string ReadFileStart(const std::string& path, std::size_t maxBytes, std::uint64_t* totalSize)
{
    std::error_code error;
    const fs::path native = NativePath(path);
    // Checked first because file_size on a folder gives a result that depends on the system, and
    // on Linux opening a folder for reading can succeed.
    if (fs::is_directory(native, error))
        Fail("прочитать файл", path, std::make_error_code(std::errc::is_a_directory));
    const std::uintmax_t size = fs::file_size(native, error);
    if (error)
        Fail("прочитать файл", path, error);
    std::ifstream in(native, std::ios::binary);
    // The stream gives no error code of its own, so any failure to open is reported as missing
    // access.
    if (!in)
        Fail("прочитать файл", path, std::make_error_code(std::errc::permission_denied));
    // The buffer is the smaller of the two sizes: a 300-byte file with maxBytes 1000 takes 300
    // bytes, a 5000-byte file takes 1000.
    std::string bytes(static_cast<std::size_t>(std::min<std::uintmax_t>(size, maxBytes)), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad())
        Fail("прочитать файл", path, std::make_error_code(std::errc::io_error));
    // If the file has shrunk since it was measured, the read comes up short without setting bad(),
    // and the unused zero bytes are cut off here.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (totalSize)
        *totalSize = size;
    return bytes;
}

std::uint64_t FileSize(const std::string& path)
{
    std::error_code error;
    const std::uintmax_t size = fs::file_size(NativePath(path), error);
    if (error)
        Fail("прочитать файл", path, error);
    return size;
}

std::string MakePrivateTempFolder(const std::string& prefix)
{
    std::error_code error;
    const fs::path base = fs::temp_directory_path(error);
    if (error)
        Fail("найти временную папку", "", error);
    std::random_device random;
    for (int attempt = 0; attempt < 20; ++attempt) {
        // Gives names such as prefix-48213377. The folder is created and tested for being new in
        // one step, so one that already exists is never taken over; another number is tried, up to
        // twenty times.
        const fs::path folder = base / NativePath(prefix + "-" + std::to_string(random() % 1000000000u));
        if (CreatePrivateFolder(folder))
            return Utf8Name(folder);
    }
    Fail("создать временную папку в", Utf8Name(base), std::make_error_code(std::errc::file_exists));
}

void CopyWholeFile(const std::string& from, const std::string& to)
{
    std::error_code error;
    // With copy_options::none an existing target is an error, so a file already there is not
    // overwritten.
    fs::copy_file(NativePath(from), NativePath(to), fs::copy_options::none, error);
    if (error)
        Fail("скопировать файл", from, error);
}

void RemoveFolderTree(const std::string& folder) noexcept
{
    std::error_code error;
    // The error is dropped on purpose: what can't be deleted stays behind, and a missing folder
    // counts as removed. Symbolic links are deleted themselves, not followed.
    fs::remove_all(NativePath(folder), error);
}

} // namespace Platform

/*
 * Creates files under random names and lets the system refuse a name already taken instead of
 * looking first. CreateUniqueFile hands over the open descriptor, while CreateUniqueTempFile
 * closes it and returns just the path.
 */
#include "base/TempFile.h"

#include <cerrno>
#include <filesystem>
#include <random>

#include "internal/SystemCalls.h"

namespace fs = std::filesystem;

namespace {

std::string RandomPart()
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937_64 generator{std::random_device{}()};
    // The range includes its upper end and sizeof counts the closing zero, hence minus 2.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(letters) - 2);
    std::string part(6, 'x');
    for (char& letter : part)
        letter = letters[pick(generator)];
    return part;
}

} // namespace

int CreateUniqueFile(const std::string& prefix, const std::string& suffix, std::string& path)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = prefix + RandomPart() + suffix;
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | kPlainFileFlags, 0666);
        // Only a taken name is worth another try; a missing folder, for instance, returns at once
        // with errno for the caller.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

std::string CreateUniqueTempFile(const std::string& folder, const std::string& prefix)
{
    const fs::path base = folder.empty() ? fs::path(".") : fs::path(folder);
    std::string path;
    const int fd = CreateUniqueFile((base / prefix).string(), ".tmp", path);
    if (fd < 0)
        return {};
    close(fd);
    return path;
}

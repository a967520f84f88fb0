#include "base/WholeFile.h"

#include "base/Format.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

Result Refuse(const std::string& path, const FileExpectation& expected, const std::string& reason,
              std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    bytes.shrink_to_fit();
    if (expected.kind.empty())
        return Result::Failure(Format("%s: %s", path.c_str(), reason.c_str()));
    return Result::Failure(Format("not a valid %s: %s", expected.kind.c_str(), reason.c_str()));
}

bool StartsWith(const std::vector<std::uint8_t>& bytes, std::span<const std::uint8_t> signature)
{
    return bytes.size() >= signature.size() && std::equal(signature.begin(), signature.end(), bytes.begin());
}

} // namespace

std::string FormatByteLimit(std::size_t limit)
{
    if (limit >= (std::size_t{1} << 20) && limit % (std::size_t{1} << 20) == 0)
        return Format("%zu MB", limit >> 20);
    if (limit >= 1024 && limit % 1024 == 0)
        return Format("%zu KB", limit >> 10);
    return Format("%zu bytes", limit);
}

Result ReadWholeFile(const std::string& path, const FileExpectation& expected, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored))
        return Result::Failure(Format("cannot open %s: it is a folder", path.c_str()));
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return Result::Failure(Format("cannot open %s: %s", path.c_str(), std::strerror(errno)));
    char chunk[65536];
    bool checked = expected.signature.empty();
    for (;;) {
        const std::size_t count = std::fread(chunk, 1, sizeof chunk, file.get());
        if (count > expected.limit - bytes.size())
            return Refuse(path, expected, "larger than " + FormatByteLimit(expected.limit), bytes);
        bytes.insert(bytes.end(), chunk, chunk + count);
        const bool atEnd = count < sizeof chunk;
        if (!checked && (bytes.size() >= expected.signature.size() || atEnd)) {
            if (!StartsWith(bytes, expected.signature))
                return Refuse(path, expected, "wrong file signature", bytes);
            checked = true;
        }
        if (atEnd)
            break;
    }
    if (std::ferror(file.get())) {
        bytes.clear();
        return Result::Failure(Format("cannot read %s: %s", path.c_str(), std::strerror(errno)));
    }
    return Result::Ok();
}

Result ReadWholeFile(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& bytes)
{
    return ReadWholeFile(path, FileExpectation{limit, {}, {}}, bytes);
}

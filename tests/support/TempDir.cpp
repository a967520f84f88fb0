/*
 * Gives each TempDir a uniquely named folder and deletes the whole tree when the object goes; the
 * constructor differs by platform, the rest is shared. Files are written and read in binary mode,
 * so line ends and zero bytes come through unchanged. The free functions take any path, not just
 * one inside a TempDir.
 */
#include "support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <random>

#include "support/Portable.h"

#ifdef _WIN32

// No mkdtemp on Windows: a random name, made only when it is new.
TempDir::TempDir()
{
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto path = std::filesystem::temp_directory_path() / ("slidewright-test-" + std::to_string(random()));
        std::error_code error;
        // False means the name is taken or the folder could not be made; either way another number
        // is drawn, up to 100 times.
        if (std::filesystem::create_directory(path, error)) {
            m_path = path;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

#else

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "slidewright-test-XXXXXX").string();
    // mkdtemp replaces the six X's in the string's own buffer, so pattern holds the real folder
    // name only after this call.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    m_path = pattern;
}

#endif

TempDir::~TempDir()
{
    std::error_code ignored;
    // The error_code overload reports a failed removal instead of throwing, since an exception
    // leaving a destructor would end the test program.
    std::filesystem::remove_all(m_path, ignored);
}

std::filesystem::path TempDir::Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
{
    const auto path = File(name);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::filesystem::path TempDir::WriteText(const std::string& name, const std::string& text) const
{
    return Write(name, std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadFileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> FolderNames(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // directory_iterator promises no order, so sorting lets a test compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

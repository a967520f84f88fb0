#include "base/TempFile.h"

#include "base/Format.h"

#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

std::string CreateUniqueTempFile(const std::string& folder, const std::string& prefix)
{
    std::random_device seed;
    std::mt19937 random(seed());
    const fs::path base = folder.empty() ? fs::path(".") : fs::path(folder);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::string name = prefix + Format("%04X", static_cast<unsigned>(random() & 0xFFFF)) + ".tmp";
        const std::string path = (base / name).string();
        // "x": fail when the file exists, so an earlier file is never taken over.
        if (std::FILE* file = std::fopen(path.c_str(), "wbx")) {
            std::fclose(file);
            return path;
        }
        std::error_code error;
        if (!fs::exists(path, error) && !error)
            return {}; // not a name clash: the folder cannot take files
    }
    return {};
}

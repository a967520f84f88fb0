#include "script/Playback.h"

#include "script/FileLauncher.h"
#include "script/SafeFileWriter.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {
bool IsExistingFile(const std::string& path)
{
    std::error_code error;
    return !path.empty() && fs::is_regular_file(path, error);
}
} // namespace

bool CanPlay(const std::string& metafilePath)
{
    return IsExistingFile(metafilePath);
}

bool Play(const std::string& metafilePath, FileLauncher& launcher)
{
    return CanPlay(metafilePath) && launcher.OpenWithAssociatedProgram(metafilePath);
}

bool CanViewScript(const std::string& publishedScript)
{
    return IsExistingFile(publishedScript);
}

bool ViewScript(const std::string& publishedScript, FileLauncher& launcher, const std::string& tempFolder)
{
    if (!CanViewScript(publishedScript))
        return false;
    std::error_code error;
    const fs::path folder = tempFolder.empty() ? fs::temp_directory_path(error) : fs::path(tempFolder);
    if (error)
        return false;
    const std::string copy = (folder / "realpix.xml").string();
    // Through a new file and a rename: in a shared temporary folder a file
    // or link planted under the fixed name is replaced, never written through.
    const bool copied = SaveFileSafely(copy, [&](std::ostream& out) {
        std::ifstream in(publishedScript, std::ios::binary);
        char buffer[65536];
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
            out.write(buffer, in.gcount());
        return in.eof() && !in.bad();
    });
    return copied && launcher.OpenWithAssociatedProgram(copy);
}

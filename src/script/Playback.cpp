#include "script/Playback.h"

#include "base/FileLauncher.h"
#include "base/SaveFile.h"
#include "base/WholeFile.h"
#include "model/RecordKind.h"
#include "model/RecordRows.h"
#include "script/Metafile.h"

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Far above any script the writer makes; the copy is read into memory.
constexpr std::size_t kMaxViewedScript = std::size_t{256} << 20;

bool IsExistingFile(const std::string& path)
{
    // The error_code overload turns an unreadable status into false; the plain one would throw.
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

bool ViewPicture(const RecordRows& rows, FileLauncher& launcher)
{
    const int row = rows.GetCurrentRow();
    // Only a picture row's reference is used as a file path; colour rows keep colour text in the
    // same place.
    if (!IsPictureKind(rows.GetRowKind(row)))
        return false;
    const std::string path = rows.GetRowReference(row);
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && launcher.OpenWithAssociatedProgram(path);
}

std::string GetOwnPlayerScript(const std::string& metafilePath)
{
    std::string script = ReadMetafileLocalScript(metafilePath);
    std::error_code error;
    if (script.empty() || !std::filesystem::is_regular_file(script, error))
        return {};
    return script;
}

bool CanViewScript(const std::string& publishedScript)
{
    return IsExistingFile(publishedScript);
}

std::string GetViewedScriptCopy(const std::string& tempFolder)
{
    std::error_code error;
    const fs::path folder = tempFolder.empty() ? fs::temp_directory_path(error) : fs::path(tempFolder);
    if (error)
        return {};
    return (folder / "realpix.xml").string();
}

bool ViewScript(const std::string& publishedScript, FileLauncher& launcher, const std::string& tempFolder)
{
    if (!CanViewScript(publishedScript))
        return false;
    const std::string copy = GetViewedScriptCopy(tempFolder);
    if (copy.empty())
        return false;
    // Through a new file and a rename: in a shared temporary folder a file
    // or link planted under the fixed name is replaced, never written through.
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(publishedScript, kMaxViewedScript, bytes))
        return false;
    return WriteFileReplacing(copy, bytes) && launcher.OpenWithAssociatedProgram(copy);
}

/*
 * Converts a Windows bitmap into a JPEG file from raw command-line arguments. The arguments are
 * parsed into a ConvertArguments first, then the bitmap is read whole into memory and handed to
 * the JPEG writer. Each step that fails ends the command, so nothing is written unless the
 * arguments and the bitmap were accepted.
 */
#include "cli/CliCommands.h"

#include "cli/CliPrompt.h"
#include "pictures/BitmapReader.h"
#include "pictures/JpegConversion.h"
#include "pictures/JpegWriter.h"

#include <cstdlib>
#include <ostream>

namespace {

// ParseLevel accepts digits only, so -1 can never come from the command line.
struct ConvertArguments {
    std::string source;
    std::string target;
    int level = -1; // -1: the profile's level
    bool grey = false;
};

// The limit of two digits comes before atoi, so the number cannot overflow. "07" gives 7, while
// "13" is stored in level and then refused, so level counts only when the result is true.
bool ParseLevel(const std::string& text, int& level)
{
    if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    level = std::atoi(text.c_str());
    return level <= 12;
}

// Returns an empty text when the arguments are right, else the usage message.
std::string ParseArguments(const std::vector<std::string>& args, ConvertArguments& parsed)
{
    std::vector<std::string> paths;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--grey") {
            parsed.grey = true;
        } else if (args[i] == "--quality") {
            // The size test comes first, so args[i + 1] is never read past the end.
            if (i + 1 == args.size() || !ParseLevel(args[i + 1], parsed.level))
                return "--quality needs a level from 0 to 12";
            ++i;
        } else if (args[i].rfind("--", 0) == 0) {
            return "unknown option " + args[i];
        } else {
            paths.push_back(args[i]);
        }
    }
    if (paths.size() != 2)
        return "convert needs a source bitmap and a target JPEG file";
    parsed.source = paths[0];
    parsed.target = paths[1];
    return std::string();
}

} // namespace

// slidewright-cli convert SOURCE.bmp TARGET.jpg [--quality 0..12] [--grey]
int RunConvertCommand(const std::vector<std::string>& args, CliContext& context)
{
    ConvertArguments parsed;
    const std::string usage = ParseArguments(args, parsed);
    if (!usage.empty())
        return CliUsage(context, "convert", usage);
    const int level = parsed.level >= 0 ? parsed.level : LoadConvertSettings(context.profile).qualityLevel;

    CBitmapReader reader;
    int width = 0, height = 0;
    const auto pixels = reader.ReadBitmap(parsed.source, width, height);
    if (!pixels)
        return CliFail(context, reader.GetStatus());
    if (width == 0 || height == 0)
        return CliFail(context, "the bitmap has no pixels: " + parsed.source);

    // With false, every yes/no question is answered No.
    CliPrompt prompt(context.err, false);
    if (!WriteJpegFile(parsed.target, pixels->data(), width, height, !parsed.grey, JpegQualityForLevel(level), prompt))
        return kExitFailure;
    context.out << "Converted " << parsed.source << " (" << width << " x " << height << ") into " << parsed.target
                << '\n';
    return kExitSuccess;
}

#include "cli/CliVerbs.h"

#include "base/SaveFile.h"
#include "cli/CliPrompt.h"
#include "pictures/BitmapReader.h"
#include "pictures/JpegConversion.h"
#include "pictures/JpegWriter.h"

#include <ostream>

// slidewright-cli convert SOURCE.bmp TARGET.jpg [--quality 0..12] [--grey]
int RunConvertVerb(const CliOptions& options, CliContext& context)
{
    const std::vector<std::string>& paths = options.GetPositional();
    if (paths.size() != 2)
        return CliUsage(context, "convert", "convert needs a source bitmap and a target JPEG file");
    // The profile is read only when no level is given: opening it costs more
    // than a small conversion.
    int level = options.Has("--quality") ? 0 : LoadConvertSettings(context.profile).qualityLevel;
    if (Result given = options.GetInt("--quality", 0, 12, level); !given)
        return CliUsage(context, "convert", given.GetMessage());
    const std::string& source = paths[0];
    const std::string& target = paths[1];
    // Refused before the bitmap is read, in the words the writer uses for a
    // target it cannot open.
    if (Result usable = CheckSaveTarget(target); !usable) {
        context.err << "Can't open " << target << '\n' << usable.GetMessage() << '\n';
        return kExitFailure;
    }

    CBitmapReader reader;
    int width = 0, height = 0;
    // The bitmap's own byte order goes to the JPEG library as it stands.
    const auto pixels = reader.ReadBitmap(source, width, height, PixelOrder::Bgr);
    if (!pixels)
        return CliFail(context, reader.GetStatus());
    if (width == 0 || height == 0)
        return CliFail(context, "the bitmap has no pixels: " + source);

    CliPrompt prompt(context.err, false);
    if (const Result written = WriteJpegFile(target, pixels->data(), width, height, !options.Has("--grey"),
                                             JpegQualityForLevel(level), PixelOrder::Bgr);
        !written) {
        if (!written.GetMessage().empty())
            prompt.ShowError(written.GetMessage());
        return kExitFailure;
    }
    context.out << "Converted " << source << " (" << width << " x " << height << ") into " << target << '\n';
    return kExitSuccess;
}

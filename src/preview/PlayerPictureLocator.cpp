/*
 * Hands the import a function that holds its own copy of the script folder, so it stays usable
 * after the caller's string is gone.
 */
#include "preview/PlayerPictureLocator.h"

#include "base/ui/CoreText.h"
#include "preview/PictureName.h"

namespace {

bool IsWebName(const std::string& name)
{
    const QString text = FromCoreText(name).trimmed();
    return text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

} // namespace

PictureLocator MakePlayerPictureLocator(const QString& scriptFolder)
{
    return [scriptFolder](const std::string& name) {
        const PictureLookup lookup = FindPictureFile(name, scriptFolder);
        ScriptPicture picture;
        picture.web = IsWebName(name);
        // For a web name asUrl is only a guessed place beside the script, so it is not passed on.
        const QString& path = lookup.path.isEmpty() && !picture.web ? lookup.asUrl : lookup.path;
        picture.path = ToCoreText(path);
        return picture;
    };
}

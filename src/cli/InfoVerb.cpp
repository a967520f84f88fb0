#include "cli/CliVerbs.h"

#include "pictures/PictureInfo.h"

#include <ostream>

namespace {

// The information text ends its lines with CR LF; a terminal wants LF.
std::string WithLineFeeds(const std::string& text)
{
    std::string lines;
    for (char c : text) {
        if (c != '\r')
            lines += c;
    }
    return lines;
}

} // namespace

// slidewright-cli info PICTURE...: several pictures each get their path as a
// heading and a blank line between them.
int RunInfoVerb(const CliOptions& options, CliContext& context)
{
    const std::vector<std::string>& args = options.GetPositional();
    if (args.empty())
        return CliUsage(context, "info", "info needs at least one picture");
    int code = kExitSuccess;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string text = GetPictureInfo(args[i]);
        if (text.empty()) {
            code = CliFail(context, "cannot read " + args[i]);
            continue;
        }
        if (args.size() > 1)
            context.out << (i > 0 ? "\n" : "") << args[i] << ":\n";
        context.out << WithLineFeeds(text) << '\n';
    }
    return code;
}

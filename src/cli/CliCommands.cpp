/*
 * Holds the table that ties each command's name to its texts and its function, and the two helpers
 * a command ends with when it cannot go on. Both helpers write to the error stream and return the
 * exit code, so a command can return their result directly. CliUsage reads its synopsis from the
 * same table.
 */
#include "cli/CliCommands.h"

#include "cli/CreateCommand.h"
#include "cli/DumpCommand.h"

#include <ostream>

// The signatures must stay those of CliCommandFunction, or the functions no longer fit into the
// table below.
int RunInfoCommand(const std::vector<std::string>& args, CliContext& context);
int RunConvertCommand(const std::vector<std::string>& args, CliContext& context);
int RunScriptCommand(const std::vector<std::string>& args, CliContext& context);
int RunPublishCommand(const std::vector<std::string>& args, CliContext& context);

// Each command adds its entry here; keep the list in the order of --help.
const std::vector<CliCommand>& GetCliCommands()
{
    // Built on the first call and kept until the program ends, so the returned reference and its
    // entries stay valid. Texts are stored with their own line breaks and indents, as the second
    // form of publish shows.
    static const std::vector<CliCommand> commands = {
        {"create", "create OUT.rps [DOC.json|-]",
         "Makes a new document from a JSON description (a file, - for standard input, or none).", RunCreateCommand},
        {"dump", "dump DOC.rps", "Prints a document as JSON, every field as stored.", RunDumpCommand},
        {"info", "info PICTURE...", "Prints the dimensions, frames, size and dates of each picture.", RunInfoCommand},
        {"convert", "convert SOURCE.bmp TARGET.jpg [--quality 0..12] [--grey]",
         "Converts a Windows bitmap into a JPEG file (quality level from the profile, else 7).", RunConvertCommand},
        {"script",
         "script DOC.rps [--remote] [--name NAME] [--indent N] [--time-format 0|1] [--verbose 0|1] [--use-names 0|1]",
         "Prints the RealPix script publishing would write (settings not given come from the profile).",
         RunScriptCommand},
        {"publish",
         "publish DOC.rps --to SCRIPT.rp [--yes]\n"
         "  publish DOC.rps --remote dav|ftp --server HOST[:PORT] [--dir DIR] [--user USER] [--yes]",
         "Publishes locally: the script (the earlier one kept as .bak) and, with GenRAM on, the metafile; or\n"
         "      remotely by WebDAV or FTP into DIR/NAME/ and DIR/NAME/image/, sending only changed pictures\n"
         "      (password from SLIDEWRIGHT_PASSWORD, else asked for without echo).",
         RunPublishCommand},
    };
    return commands;
}

int CliFail(CliContext& context, const std::string& message)
{
    context.err << "slidewright-cli: " << message << '\n';
    return kExitFailure;
}

int CliUsage(CliContext& context, const std::string& command, const std::string& message)
{
    context.err << "slidewright-cli: " << message << '\n';
    // For "dump" this adds "usage: slidewright-cli dump DOC.rps" between the message and the hint.
    // A name the table does not hold adds no usage line, and the exit code is 2 all the same.
    for (const CliCommand& entry : GetCliCommands()) {
        if (command == entry.name)
            context.err << "usage: slidewright-cli " << entry.synopsis << '\n';
    }
    context.err << "Try 'slidewright-cli --help'.\n";
    return kExitUsage;
}

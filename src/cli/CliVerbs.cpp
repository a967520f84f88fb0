/*
 * Holds the table of the tool's commands, with the texts that --help prints, and the functions
 * that print from it and report failures. Each entry joins a name, synopsis, summary, help text,
 * accepted options and a function to run. PrintVerbSummary and PrintVerbHelp format an entry,
 * while CliFail and CliUsage write a message to the error stream and hand back the exit code, so a
 * command can return their result directly. The multi-line texts go through PrintLines, which puts
 * a prefix before each line, so the table's wording needs no margin of its own.
 */
#include "cli/CliVerbs.h"

#include "cli/CreateVerb.h"
#include "cli/DumpVerb.h"

#include <ostream>
#include <sstream>

// Declared here because the headers included above cover only create and dump. The signatures must
// stay those of the definitions and of CliVerbFunction, or the table below does not compile or
// link.
int RunInfoVerb(const CliOptions& options, CliContext& context);
int RunConvertVerb(const CliOptions& options, CliContext& context);
int RunScriptVerb(const CliOptions& options, CliContext& context);

namespace {

// The help texts print with an empty prefix, so the two blanks that start a field line are part of
// the text. The fields called ignored are ones ApplyJson and ApplySummary let through without
// storing. A key that is taken out of their known sets would turn into an error, and this text
// would no longer hold.
const char* const kCreateHelp =
    "The description is one JSON object; every field may be left out:\n"
    "  \"player\": {\"width\", \"height\", \"background\" (an integer or \"#RRGGBB\"), \"bitrate\", \"url\"}\n"
    "  \"publishedScript\": the path of the last locally published script\n"
    "  \"reserved\": [TEXT, TEXT]\n"
    "  \"summary\": {\"title\", \"subject\", \"author\", \"keywords\", \"comments\", \"revision\", \"lastPrinted\"}\n"
    "  \"records\": [{\"kind\", \"duration\", \"text\", \"value\", \"stamp\"}, ...], each with a kind and a duration\n"
    "What dump prints is taken as it stands: the values the program works out itself (writerVersion,\n"
    "application, the other summary times and the picture count) are ignored. A misspelt field is an error.\n"
    "An existing OUT.rps is replaced only once the new document has been written whole.";

// Adjacent literals join into one text, so the line break shown to the user is the \n and not the
// break in the source. The last line carries no \n, since PrintLines ends it.
const char* const kDumpHelp = "The form is the one create takes (see 'slidewright-cli create --help'). Bytes of a\n"
                              "text that are not UTF-8 show as U+FFFD.";

const char* const kInfoHelp = "With several pictures each gets its path as a heading. A picture that cannot be read\n"
                              "is reported on standard error, the others are still shown, and the exit code is 1.";

// By the formula in the text, level 6 is JPEG quality 50 and level 12 is 100. The range 0 to 12 is
// also written in the option check of RunConvertVerb and in the synopsis, so a change has to reach
// all three.
const char* const kConvertHelp =
    "  --quality 0..12   the quality level; the JPEG quality is level x 100 / 12 (default: the\n"
    "                    profile's Conv/Qual, else 7)\n"
    "  --grey            grey pixels in place of colour";

// Every option described here also needs an entry in the script command's option list below, and
// the other way round. The text and the list are not tied together by the code.
const char* const kScriptHelp =
    "  --remote            the script as remote publishing writes it (pictures under image/)\n"
    "  --name NAME         the script's name in its closing comment (default: the document's name\n"
    "                      with .rp)\n"
    "  --indent N          blanks per level, 0 to 10 (default: the profile's Script/Indent, else 3)\n"
    "  --time-format 0|1   1 milliseconds, 0 dd:hh:mm:ss.xyz (Script/TimeFormat, else 1)\n"
    "  --verbose 0|1       explanatory comments (Script/Verbose, else 1)\n"
    "  --use-names 0|1     palette colours by name (Script/UseName, else 1)\n"
    "The script goes to standard output byte for byte, with CR LF line ends.";

// The three ways of publishing (--to, --remote, --web) each have a synopsis line of their own in
// the table. Options that belong to only one of them, such as --server, are explained here because
// the option list cannot express that dependence.
const char* const kPublishHelp =
    "  --to SCRIPT.rp        publish locally into this file; an earlier one is kept beside it as .bak\n"
    "                        (show.rp as show.bak, any other name with .bak added)\n"
    "  --remote dav|ftp      publish to a web server by WebDAV or FTP\n"
    "  --web FOLDER          write a web page that plays the slideshow: FOLDER/index.html, realpix.js,\n"
    "                        NAME.rp and image/; an earlier page there is replaced whole, and only\n"
    "                        pictures whose size or time changed are copied again; a folder holding\n"
    "                        files the page did not write is refused\n"
    "  --server HOST[:PORT]  the server\n"
    "  --dir DIR             the folder on the server that receives NAME/\n"
    "  --user USER           the login name\n"
    "  --yes                 answer Yes to every question; without it each is answered No and the\n"
    "                        message names the question that stopped the command\n"
    "A picture record naming a file that is no JPEG, GIF or PNG is left out (named in a warning for\n"
    "--to) and the exit code is 1.\n"
    "The document is saved when publishing changed it (a new published script path, new stamps).\n"
    "The password is never given on the command line; set SLIDEWRIGHT_PASSWORD or type it when asked.";

// In the two forms of TIME, 2500 and 2.5 name the same instant: a plain whole number counts
// milliseconds, while the clock form counts seconds, so 1:30 is 90000 milliseconds.
const char* const kRenderHelp =
    "  --at TIME             the instant: milliseconds (2500) or the clock form dd:hh:mm:ss.xyz\n"
    "                        (2.5, 1:30); past the clip's end shows its last frame\n"
    "  -o FRAME.png          the picture to write (PNG, or another format by its extension)\n"
    "  --video OUT           every frame from 0 to the clip's end into OUT.mp4, OUT.webm or OUT.gif,\n"
    "                        through ffmpeg, which must be on the PATH (Debian package ffmpeg)\n"
    "  --fps N               frames per second of the video, 1 to 60 (default 10)\n"
    "  --size WxH            the video's frame size, each side 2 to 4096 (default: the display's own,\n"
    "                        shrunk with its shape kept to fit 1920 x 1080); a frame of another shape\n"
    "                        shows the display at its largest within it, centred on black\n"
    "  --wipe-from-named-side  read a wipe's direction as the side the new picture comes from\n"
    "                        (default: the side its edge moves towards; 'right' uncovers from the left)\n"
    "A document (.rps) plays as the script local publishing would write for it. Pictures are\n"
    "found relative to the script; one that is missing shows as a grey, red-crossed placeholder.\n"
    "A display larger than 4096 x 4096 pixels in all (the size of a camera's photo, which local\n"
    "publishing takes from the first picture) is drawn smaller with its shape kept, and -o says so.\n"
    "On a terminal, --video shows how many frames are done.";

// The exit code is part of what a calling script relies on: here 1 means that warnings were found,
// not only that the command could not run.
const char* const kLintHelp =
    "Each warning is printed as FILE:LINE: MESSAGE: unknown elements and attributes, values that\n"
    "cannot be used, targets never declared, effects after the clip's end, missing pictures and\n"
    "malformed markup. The exit code is 1 when there is any warning, 0 when there is none.";

// Exit code 1 does not mean that no document was written: it also reports that something in the
// script had to be replaced or left out. A script calling import has to tell the two apart by the
// output file or the messages.
const char* const kImportHelp =
    "  -o DOC.rps   the document to write; an existing one is replaced only once the new one is whole\n"
    "Fills become colour records, fades, wipes and animations effect records each followed by the\n"
    "picture it shows, and each record lasts until the next element starts. The head's size, bitrate,\n"
    "background colour and url become the player settings, its title and author the summary. Picture\n"
    "names are found as the player finds them, relative to the script; the records hold full paths.\n"
    "What records cannot hold (viewchange, rectangles, aspect=\"false\", overlapping effects, pictures\n"
    "at web addresses, ...) is printed on standard error as FILE:LINE: what was done instead, and the\n"
    "exit code is 1; the document is still written. A script with nothing usable writes nothing.";

// "Page N of M" stands in escaped quotes as literal text; nothing fills in N or M here, as the
// help is streamed out and never used as a format.
const char* const kPrintHelp =
    "  -o LIST.pdf   the PDF file to write; an existing one is replaced only once the new one is whole\n"
    "The pages are A4 at 600 dpi: the list's columns at the widths the editor keeps (Editor/WidthType,\n"
    "WidthDur, WidthRef, WidthLink), the program and the document's name above, \"Page N of M\" below.";

// Each line of text on out after prefix.
void PrintLines(std::ostream& out, const std::string& prefix, const std::string& text)
{
    // Reading by getline means that a \n at the very end adds no extra line, an empty text prints
    // nothing, and a blank line in the middle still gets the prefix. Each line is ended here, so
    // the texts need no closing \n.
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
        out << prefix << line << '\n';
}

// A synopsis of several lines gives one full usage line for each form: publish prints "usage:
// slidewright-cli publish ..." three times, once per way of publishing.
void PrintUsage(std::ostream& out, const CliVerb& verb)
{
    PrintLines(out, "usage: slidewright-cli ", verb.synopsis);
}

} // namespace

// Each command adds its entry here; keep the list in the order of --help. A
// command that needs Qt or the network has no function here but one in
// FullVerbs.cpp.
const std::vector<CliVerb>& GetCliVerbs()
{
    // Built on the first call and kept until the program ends, so callers may hold references to
    // entries. The initialiser order is that of CliVerb's members: name, synopsis, summary, help,
    // options, run. In an option's pair, true marks one followed by a value (--quality 7) and
    // false a bare switch (--grey). The entries for publish, render, lint, import and print have a
    // null run, so it has to be tested before it is called.
    static const std::vector<CliVerb> commands = {
        {"create",
         "create OUT.rps [DOC.json|-]",
         "Makes a new document from a JSON description (a file, - for standard input, or none).",
         kCreateHelp,
         {},
         RunCreateVerb},
        {"dump", "dump DOC.rps", "Prints a document as JSON, every field as stored.", kDumpHelp, {}, RunDumpVerb},
        {"info",
         "info PICTURE...",
         "Prints the dimensions, frames, size and dates of each picture.",
         kInfoHelp,
         {},
         RunInfoVerb},
        {"convert",
         "convert SOURCE.bmp TARGET.jpg [--quality 0..12] [--grey]",
         "Converts a Windows bitmap into a JPEG file (quality level from the profile, else 7).",
         kConvertHelp,
         {{"--quality", true}, {"--grey", false}},
         RunConvertVerb},
        {"script",
         "script DOC.rps [--remote] [--name NAME] [--indent N] [--time-format 0|1] [--verbose 0|1] [--use-names 0|1]",
         "Prints the RealPix script publishing would write (settings not given come from the profile).",
         kScriptHelp,
         {{"--remote", false},
          {"--name", true},
          {"--indent", true},
          {"--time-format", true},
          {"--verbose", true},
          {"--use-names", true}},
         RunScriptVerb},
        {"publish",
         "publish DOC.rps --to SCRIPT.rp [--yes]\n"
         "publish DOC.rps --remote dav|ftp --server HOST[:PORT] [--dir DIR] [--user USER] [--yes]\n"
         "publish DOC.rps --web FOLDER",
         "Publishes locally: the script (the earlier one kept as .bak) and, with GenRAM on, the metafile; or\n"
         "remotely by WebDAV or FTP into DIR/NAME/ and DIR/NAME/image/, sending only changed pictures\n"
         "(password from SLIDEWRIGHT_PASSWORD, else asked for without echo); or as a web page that plays it.",
         kPublishHelp,
         {{"--to", true},
          {"--yes", false},
          {"--remote", true},
          {"--server", true},
          {"--dir", true},
          {"--user", true},
          {"--password", true},
          {"--web", true}},
         nullptr},
        {"render",
         "render SCRIPT.rp|DOC.rps --at TIME -o FRAME.png\n"
         "render SCRIPT.rp|DOC.rps --video OUT.mp4|OUT.webm|OUT.gif [--fps N] [--size WxH]",
         "Draws the slideshow as a player shows it: one instant into a picture, or the whole clip into a\n"
         "video through ffmpeg.",
         kRenderHelp,
         {{"--at", true},
          {"-o", true},
          {"--video", true},
          {"--fps", true},
          {"--size", true},
          {"--wipe-from-named-side", false}},
         nullptr},
        {"lint",
         "lint SCRIPT.rp|DOC.rps",
         "Prints every warning a player has about a script, with its line number; exit code 1 if any.",
         kLintHelp,
         {},
         nullptr},
        {"import",
         "import SCRIPT.rp -o DOC.rps",
         "Turns a RealPix script into an editable document; what records cannot hold is reported.",
         kImportHelp,
         {{"-o", true}},
         nullptr},
        {"print",
         "print DOC.rps -o LIST.pdf",
         "Prints the record list as the editor prints it, into a PDF file.",
         kPrintHelp,
         {{"-o", true}},
         nullptr},
    };
    return commands;
}

// The summary is indented four blanks deeper than the synopsis, so that the command lines stand
// out in the list. Both may have several lines, and each line gets the indent.
void PrintVerbSummary(std::ostream& out, const CliVerb& verb)
{
    PrintLines(out, "  ", verb.synopsis);
    PrintLines(out, "      ", verb.summary);
}

// Prints usage, summary and help in that order with a blank line between them. The blank lines are
// written here because none of the texts ends in one.
void PrintVerbHelp(std::ostream& out, const CliVerb& verb)
{
    PrintUsage(out, verb);
    out << '\n';
    PrintLines(out, "", verb.summary);
    out << '\n';
    PrintLines(out, "", verb.help);
}

// The message comes without a program name or line end, as both are added here. Returning the code
// lets a caller report and leave in one statement: return CliFail(context, text).
int CliFail(CliContext& context, const std::string& message)
{
    context.err << "slidewright-cli: " << message << '\n';
    return kExitFailure;
}

// The message comes first, then the synopsis, then the hint. The verb is a name as the table
// spells it; it is compared exactly, including case.
int CliUsage(CliContext& context, const std::string& verb, const std::string& message)
{
    context.err << "slidewright-cli: " << message << '\n';
    // A name the table lacks matches nothing, so the synopsis is left out while the message and
    // the hint still appear. Names in the table are distinct, so no more than one entry prints.
    for (const CliVerb& entry : GetCliVerbs()) {
        // The verb is a std::string, so this compares the characters with entry.name and not two
        // pointers.
        if (verb == entry.name)
            PrintUsage(context.err, entry);
    }
    // The hint repeats the verb as it was passed, whether or not the table has it.
    context.err << "Try 'slidewright-cli " << verb << " --help'.\n";
    return kExitUsage;
}

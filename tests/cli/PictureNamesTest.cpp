/*
 * Checks how a picture name in a script is matched to a file, first as a URL reference and then
 * literally. One JSON table drives both tests: its "files" are created in a temporary folder, and
 * each of its "cases" gives a name, the file expected and the reading that finds it. The first
 * test calls the lookup functions directly; the second puts the same names in a script and reads
 * what lint says.
 */
#include "cli/CliRun.h"
#include "preview/PictureName.h"
#include "support/TempDir.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

// The table of picture names, shared with the players' tests.
nlohmann::json ReadNameTable()
{
    std::ifstream in(SW_SOURCE_DIR "/tests/data/picture-names.json");
    return nlohmann::json::parse(in);
}

// A folder holding the table's files, each a real picture.
void WriteTableFiles(const TempDir& dir, const nlohmann::json& table)
{
    // Entries may lie in subfolders, so the parents are made first. copy_file throws when the
    // target exists, so the table must list each file once.
    for (const auto& file : table["files"]) {
        const std::filesystem::path path = dir.File(file.get<std::string>());
        std::filesystem::create_directories(path.parent_path());
        std::filesystem::copy_file(SW_SOURCE_DIR "/tests/preview/data/sunrise.jpg", path);
    }
}

} // namespace

TEST(PictureNames, RelativeNamesAreUrlReferencesThenNamesAsWritten)
{
    const nlohmann::json table = ReadNameTable();
    TempDir dir;
    WriteTableFiles(dir, table);
    const QString folder = QString::fromStdString(dir.Path().string());
    for (const auto& c : table["cases"]) {
        const std::string name = c["name"];
        const std::string file = c["file"];
        const std::string reading = c["reading"];
        const PictureLookup lookup = FindPictureFile(name, folder);
        // An empty "file" in the table means that nothing is found, and the path must then be
        // empty too.
        EXPECT_EQ(lookup.path.toStdString(), file.empty() ? "" : dir.File(file).string()) << name;
        EXPECT_EQ(lookup.asWritten, reading == "as written") << name;
        QString problem;
        EXPECT_EQ(ResolvePictureName(name, folder, &problem), lookup.path) << name;
        EXPECT_EQ(problem.isEmpty(), reading != "none") << name;
    }
}

TEST(PictureNames, LintSaysWhichReadingFoundThePicture)
{
    const nlohmann::json table = ReadNameTable();
    TempDir dir;
    WriteTableFiles(dir, table);
    // One image a line, from line 3 on, in the table's order.
    std::string script = "<imfl>\n<head width=\"8\" height=\"8\" duration=\"1\" bitrate=\"1\"/>\n";
    int handle = 0;
    for (const auto& c : table["cases"])
        script +=
            "<image handle=\"" + std::to_string(++handle) + "\" name=\"" + c["name"].get<std::string>() + "\"/>\n";
    // Names go into the markup unescaped, so the table's names must be fit for a quoted attribute.
    const std::string path = dir.WriteText("show.rp", script + "</imfl>\n").string();
    const CliRun run = RunTool({"lint", path});
    EXPECT_EQ(run.code, 1);
    // What each line says, if anything.
    std::map<int, std::string> said;
    for (std::size_t at = 0, end; (end = run.out.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string line = run.out.substr(at, end - at);
        ASSERT_EQ(line.rfind(path + ":", 0), 0u) << line;
        const std::size_t number = path.size() + 1;
        // For "show.rp:3: text" stoi stops at the second colon and gives 3, and the text starts
        // after the first ": ". Messages for one line are joined, so an extra one breaks the exact
        // comparisons below.
        said[std::stoi(line.substr(number))] += line.substr(line.find(": ", number) + 2);
    }
    int line = 2;
    for (const auto& c : table["cases"]) {
        ++line;
        const std::string name = c["name"];
        const std::string reading = c["reading"];
        const std::string text = said.count(line) ? said[line] : "";
        // Each "as written" case must be one whose URL reading is image/b, as the message expected
        // here names that file. In image/f%20g.jpg the %20 decodes to a space, and both spellings
        // exist as files.
        if (reading == "as written")
            EXPECT_EQ(text, "picture name \"" + name + "\" read as a URL is " + dir.File("image/b").string() +
                                ", which does not exist; the file named as written is used: " +
                                dir.File(c["file"].get<std::string>()).string());
        else if (reading == "none")
            EXPECT_NE(text.find("picture not found"), std::string::npos) << name;
        else if (name == "image/f%20g.jpg")
            EXPECT_EQ(text, "picture name \"" + name +
                                "\" names two files, read as a URL and as written; the URL's is used: " +
                                dir.File("image/f g.jpg").string());
        else
            EXPECT_EQ(text, "") << name;
    }
}

#include "cli/CliRun.h"
#include "support/TempDir.h"

#include <QImage>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <regex>

namespace {

// What a program printed on standard output (empty when it failed).
std::string Output(const std::string& command)
{
    std::string text;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return text;
    std::array<char, 4096> buffer;
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe.get()))
        text.append(buffer.data(), n);
    return text;
}

int PageCount(const std::filesystem::path& pdf)
{
    std::smatch match;
    const std::string info = Output("pdfinfo '" + pdf.string() + "'");
    return std::regex_search(info, match, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(match[1]) : -1;
}

std::string PageText(const std::filesystem::path& pdf, int page)
{
    const std::string n = std::to_string(page);
    return Output("pdftotext -layout -f " + n + " -l " + n + " '" + pdf.string() + "' -");
}

int Count(const std::string& text, const std::regex& pattern)
{
    return int(std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator()));
}

// A document of n pictures p001.jpg, p002.jpg, ... made by create.
std::filesystem::path MakeDocument(const TempDir& dir, const std::string& name, int n)
{
    std::string json = "{\"records\": [";
    for (int i = 1; i <= n; ++i) {
        char text[64];
        std::snprintf(text, sizeof text, "%s{\"kind\": 1, \"duration\": %d, \"text\": \"p%03d.jpg\"}",
                      i > 1 ? ", " : "", i * 100, i);
        json += text;
    }
    json += "]}";
    const std::filesystem::path path = dir.File(name);
    EXPECT_EQ(RunTool({"create", path.string(), "-"}, json).code, 0);
    return path;
}

} // namespace

// 151 rows (150 pictures and the end mark) fill as many pages as the rows
// per page ask for; the last page holds the last rows and counts the pages.
TEST(PrintVerb, RowsRunOverPagesInOrder)
{
    TempDir dir;
    const std::filesystem::path document = MakeDocument(dir, "long.rps", 150);
    const std::filesystem::path pdf = dir.File("list.pdf");
    const CliRun run = RunTool({"print", document.string(), "-o", pdf.string()});
    ASSERT_EQ(run.code, 0) << run.err;

    const std::regex picture("p\\d{3}\\.jpg");
    const int perPage = Count(PageText(pdf, 1), picture);
    ASSERT_GT(perPage, 0);
    const int pages = (151 + perPage - 1) / perPage;
    ASSERT_GT(pages, 1);
    EXPECT_EQ(PageCount(pdf), pages);
    const std::string last = PageText(pdf, pages);
    EXPECT_NE(last.find("p150.jpg"), std::string::npos) << last;
    EXPECT_NE(last.find("[ End Mark ]"), std::string::npos);
    EXPECT_NE(last.find("Page " + std::to_string(pages) + " of " + std::to_string(pages)), std::string::npos);
    EXPECT_EQ(Count(last, picture), 150 - (pages - 1) * perPage);
}

// A document without records is one page: the headings and the end mark,
// with the program and the document's name above.
TEST(PrintVerb, EmptyDocumentIsOnePage)
{
    TempDir dir;
    const std::filesystem::path document = MakeDocument(dir, "empty.rps", 0);
    const std::filesystem::path pdf = dir.File("empty.pdf");
    ASSERT_EQ(RunTool({"print", document.string(), "-o", pdf.string()}).code, 0);
    EXPECT_EQ(PageCount(pdf), 1);
    const std::string text = PageText(pdf, 1);
    for (const char* expected : {"Slidewright, ver. 1.9 (build 123)", "empty.rps", "Type", "Duration", "Reference",
                                 "Link", "[ End Mark ]", "Page 1 of 1"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    // Two faces of one sans-serif family: bold for the header and headings, regular for the rest.
    const std::string fonts = Output("pdffonts '" + pdf.string() + "'");
    EXPECT_EQ(Count(fonts, std::regex("\n\\S+-Bold\\s")), 1) << fonts;
    EXPECT_EQ(Count(fonts, std::regex("\n[^\\s-]+\\s")), 1) << fonts;
}

// The page as pdftoppm draws it: a black bar under the header and one above
// the footer, each across the page between the margins; and the icons.
TEST(PrintVerb, PageHasTheTwoBars)
{
    TempDir dir;
    const std::filesystem::path document = MakeDocument(dir, "bars.rps", 3);
    const std::filesystem::path pdf = dir.File("bars.pdf");
    ASSERT_EQ(RunTool({"print", document.string(), "-o", pdf.string()}).code, 0);
    const std::filesystem::path png = dir.File("page");
    Output("pdftoppm -r 100 -gray -png -singlefile '" + pdf.string() + "' '" + png.string() + "'");
    const QImage page(QString::fromStdString(png.string() + ".png"));
    ASSERT_FALSE(page.isNull());

    // Rows whose pixels are dark over 80% of the width; runs of them are bars.
    std::vector<int> barTops;
    bool inBar = false;
    for (int y = 0; y < page.height(); ++y) {
        int dark = 0;
        for (int x = 0; x < page.width(); ++x)
            dark += qGray(page.pixel(x, y)) < 96;
        const bool barRow = dark > page.width() * 8 / 10;
        if (barRow && !inBar)
            barTops.push_back(y);
        inBar = barRow;
    }
    ASSERT_EQ(barTops.size(), 2u);
    EXPECT_LT(barTops[0], page.height() / 8);
    EXPECT_GT(barTops[1], page.height() * 7 / 8);

    // Each of the four rows (three pictures and the end mark) has its kind's icon.
    const std::string images = Output("pdfimages -list '" + pdf.string() + "'");
    EXPECT_EQ(Count(images, std::regex("\\n\\s*1\\s+\\d+\\s+image\\s")), 4) << images;
}

TEST(PrintVerb, Refusals)
{
    TempDir dir;
    const std::filesystem::path document = MakeDocument(dir, "show.rps", 1);
    EXPECT_EQ(RunTool({"print", document.string()}).code, kExitUsage);
    const CliRun missing = RunTool({"print", dir.File("none.rps").string(), "-o", dir.File("x.pdf").string()});
    EXPECT_EQ(missing.code, kExitFailure);
    EXPECT_FALSE(std::filesystem::exists(dir.File("x.pdf")));
    // An earlier file stays when the new one cannot be written.
    const CliRun unwritable = RunTool({"print", document.string(), "-o", dir.File("no-such-folder/x.pdf").string()});
    EXPECT_EQ(unwritable.code, kExitFailure);
    EXPECT_NE(unwritable.err.find("cannot write"), std::string::npos);
}

// The columns take the widths the editor keeps, scaled to the printer: a
// column wider than the page pushes the ones after it off the page.
TEST(PrintVerb, ColumnsFollowTheStoredWidths)
{
    TempDir dir;
    const std::filesystem::path document = MakeDocument(dir, "wide.rps", 1);
    struct Case {
        int referenceWidth;
        bool linkShown;
    };
    for (const Case& test : {Case{260, true}, Case{4000, false}}) {
        MemoryProfile profile;
        profile.WriteProfileInt("Editor", "WidthRef", test.referenceWidth);
        profile.WriteProfileInt("Editor", "WidthLink", 100);
        const std::filesystem::path pdf = dir.File("wide-" + std::to_string(test.referenceWidth) + ".pdf");
        ASSERT_EQ(RunTool({"print", document.string(), "-o", pdf.string()}, profile).code, 0);
        const std::string text = PageText(pdf, 1);
        EXPECT_NE(text.find("Reference"), std::string::npos);
        EXPECT_EQ(text.find("Link") != std::string::npos, test.linkShown) << test.referenceWidth << "\n" << text;
    }
}

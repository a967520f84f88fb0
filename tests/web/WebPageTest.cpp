#include "web/WebPage.h"

#include "script/ScriptDocument.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The text between the embedding element's tags.
std::string EmbeddedText(const std::string& page)
{
    const std::string open = "<script type=\"text/plain\" id=\"realpix-script\">";
    const std::size_t begin = page.find(open);
    if (begin == std::string::npos)
        return "(none)";
    const std::size_t end = page.find("</script>", begin);
    return page.substr(begin + open.size(), end - begin - open.size());
}

} // namespace

// Nothing in a script can end the element that holds it, and the player
// gets the text back by reading "&lt;" and "&amp;".
TEST(WebPage, EmbedsAnyScriptText)
{
    const struct {
        const char* script;
        const char* embedded;
    } cases[] = {
        {"<imfl></imfl>", "&lt;imfl>&lt;/imfl>"},
        {"<!-- </script> --><imfl/>", "&lt;!-- &lt;/script> -->&lt;imfl/>"},
        {"a &lt; b &amp; c", "a &amp;lt; b &amp;amp; c"},
        {"@TITLE@ @SCRIPT@", "@TITLE@ @SCRIPT@"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EmbeddedText(MakeWebPage(c.script, "show")), c.embedded) << c.script;
}

TEST(WebPage, TitleIsEscapedAndThePlayerLinked)
{
    const std::string page = MakeWebPage("<imfl/>", "Tom & \"Jerry\" <3");
    EXPECT_NE(page.find("<title>Tom &amp; &quot;Jerry&quot; &lt;3</title>"), std::string::npos);
    EXPECT_EQ(page.find("@TITLE@"), std::string::npos);
    EXPECT_NE(page.find("<script src=\"realpix.js\"></script>"), std::string::npos);
    EXPECT_NE(MakeWebPage("<imfl/>", "").find("<title>Slide show</title>"), std::string::npos);
    EXPECT_NE(GetWebPlayer().find("function readScript("), std::string_view::npos);
}

TEST(WebPage, TitleIsTheSummaryTitleElseTheScriptName)
{
    struct Case {
        bool hasSummary;
        const char* summaryTitle;
        const char* expected;
    };
    const Case cases[] = {
        {true, "Holidays", "Holidays"},
        {true, "", "show.rp"},          // an empty summary title names nothing
        {false, "Holidays", "show.rp"}, // summary fields count only when set
    };
    for (const Case& c : cases) {
        ScriptDocument document;
        document.hasSummary = c.hasSummary;
        document.summaryTitle = c.summaryTitle;
        EXPECT_EQ(GetWebPageTitle(document, "show.rp"), c.expected) << c.summaryTitle << " " << c.hasSummary;
    }
}

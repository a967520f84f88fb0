/*
 * Fills the embedded page template with a script and its title. MakeWebPage cuts the template at
 * the script mark, puts the title into both halves and joins them around the escaped script.
 */
#include "web/WebPage.h"

#include "script/ScriptDocument.h"
#include "web/WebResources.h"

namespace {

std::string EscapeText(const std::string& text, bool quotes)
{
    std::string escaped;
    // An eighth more than the text leaves room for some entities before the string has to grow.
    escaped.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        if (c == '&')
            escaped += "&amp;";
        else if (c == '<')
            escaped += "&lt;";
        else if (quotes && c == '"')
            escaped += "&quot;";
        else if (quotes && c == '>')
            escaped += "&gt;";
        else
            escaped += c;
    }
    return escaped;
}

// Every mark in the template replaced by text.
void ReplaceAll(std::string& page, std::string_view mark, const std::string& text)
{
    // The search goes on behind the inserted text, so a title that itself holds "@TITLE@" is not
    // replaced again without end.
    for (std::size_t at = page.find(mark); at != std::string::npos; at = page.find(mark, at + text.size()))
        page.replace(at, mark.size(), text);
}

} // namespace

std::string MakeWebPage(const std::string& scriptText, const std::string& title)
{
    const std::string_view page(kWebPageTemplate);
    const std::size_t at = page.find("@SCRIPT@");
    // The title goes into the template's parts around the script, so that a
    // script holding "@TITLE@" keeps it.
    std::string before(page.substr(0, at));
    // 8 is the length of "@SCRIPT@". Without that mark the whole template is in before, and after
    // stays empty.
    std::string after(at == std::string_view::npos ? "" : page.substr(at + 8));
    const std::string shown = EscapeText(title.empty() ? std::string("Slide show") : title, true);
    ReplaceAll(before, "@TITLE@", shown);
    ReplaceAll(after, "@TITLE@", shown);
    return before + EscapeText(scriptText, false) + after;
}

std::string GetWebPageTitle(const ScriptDocument& document, const std::string& scriptName)
{
    return document.hasSummary && !document.summaryTitle.empty() ? document.summaryTitle : scriptName;
}

std::string_view GetWebPlayer()
{
    return {kWebPlayer, kWebPlayerSize};
}

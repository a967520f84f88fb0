#include "preview/reader/RealPixReader.h"

#include "preview/reader/RealPixElement.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <climits>
#include <memory>

namespace {

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct ContextFree {
    void operator()(xmlParserCtxt* context) const { xmlFreeParserCtxt(context); }
};

// What the parser's callbacks fill in, reached through the context's _private.
struct ParseState {
    std::vector<RealPixWarning>& warnings;
    RealPixElementLines& lines;
};

ParseState& GetState(void* userData)
{
    return *static_cast<ParseState*>(static_cast<xmlParserCtxtPtr>(userData)->_private);
}

// Parser messages become warnings; their text ends in a line feed.
void CollectParserError(void* userData, xmlErrorPtr error)
{
    std::vector<RealPixWarning>* warnings = &GetState(userData).warnings;
    if (!error || warnings->size() >= 1000)
        return;
    std::string message = error->message ? error->message : "malformed markup";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    warnings->push_back({error->line, "malformed markup: " + message});
}

// libxml2 keeps an element's line where its start tag ends, and at most
// 65535. The line where the tag begins is the current line less the line
// feeds back to its "<" (which no attribute value may hold).
void NoteElementLine(void* userData, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri,
                     int namespaceCount, const xmlChar** namespaces, int attributeCount, int defaultedCount,
                     const xmlChar** attributes)
{
    xmlSAX2StartElementNs(userData, localName, prefix, uri, namespaceCount, namespaces, attributeCount, defaultedCount,
                          attributes);
    auto* context = static_cast<xmlParserCtxtPtr>(userData);
    const xmlParserInputPtr input = context->input;
    if (!context->node || !input || !input->cur || !input->base)
        return;
    int line = input->line;
    for (const xmlChar* at = input->cur; at > input->base && *at != '<'; --at) {
        if (*at == '\n')
            --line;
    }
    GetState(userData).lines[context->node] = line;
}

std::unique_ptr<xmlDoc, DocFree> ParseDocument(const char* data, std::size_t size, ParseState& state)
{
    std::unique_ptr<xmlParserCtxt, ContextFree> context(xmlNewParserCtxt());
    if (!context)
        return nullptr;
    context->_private = &state;
    context->sax->serror = CollectParserError;
    context->sax->startElementNs = NoteElementLine;
    // RECOVER keeps what a hand-written script gets wrong; no NOENT and no
    // DTDLOAD, so entities stay references and no external subset is read;
    // NONET forbids any fetch. BIG_LINES keeps line numbers past 65535.
    const int options = XML_PARSE_RECOVER | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING |
                        XML_PARSE_BIG_LINES | XML_PARSE_NOCDATA;
    std::unique_ptr<xmlDoc, DocFree> doc(
        xmlCtxtReadMemory(context.get(), data, static_cast<int>(size), "script.rp", nullptr, options));
    return doc;
}

} // namespace

const RealPixImage* RealPixTimeline::FindImage(int handle) const
{
    for (const RealPixImage& image : images) {
        if (image.handle == handle)
            return &image;
    }
    return nullptr;
}

RealPixTimeline ReadRealPixScript(const char* data, std::size_t size, std::string* error)
{
    RealPixTimeline timeline;
    auto fail = [&](const std::string& message) {
        if (error)
            *error = message;
        return timeline;
    };
    if (data == nullptr || size == 0)
        return fail("the script is empty");
    if (size > kMaxRealPixScriptSize || size > static_cast<std::size_t>(INT_MAX))
        return fail("the script is larger than 64 MB");
    RealPixElementLines lines;
    ParseState state{timeline.warnings, lines};
    const auto doc = ParseDocument(data, size, state);
    const xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!root || !IsElementNamed(root, "imfl"))
        return fail("not a RealPix script (no <imfl> element)");
    ReadScriptElements(root, lines, timeline);
    if (error)
        error->clear();
    return timeline;
}

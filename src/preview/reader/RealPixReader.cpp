#include "preview/reader/RealPixReader.h"

#include "preview/reader/MarkupMender.h"
#include "preview/reader/TimelineBuilder.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <strings.h>

namespace {

// No tree is built, but libxml2 keeps a document of its own for the entity
// declarations of an internal subset.
struct ContextFree {
    void operator()(xmlParserCtxt* context) const
    {
        if (context->myDoc)
            xmlFreeDoc(context->myDoc);
        context->myDoc = nullptr;
        xmlFreeParserCtxt(context);
    }
};

// What the parser's callbacks fill in; they get it as their user data. Being
// other than the context itself, it keeps libxml2 from looking entities up
// in its own store: no entity reference is ever expanded.
struct ParseState {
    xmlParserCtxtPtr context = nullptr;
    MarkupMender& mender;
    TimelineBuilder& builder;
    std::vector<RealPixWarning>& warnings;
    std::vector<std::string> open; // the elements whose start tags were read and end tags not yet
    bool rootSeen = false;
    bool notScript = false;
    int parserMessages = 0;
    int lastParserLine = -1;
};

ParseState& GetState(void* userData)
{
    return *static_cast<ParseState*>(userData);
}

int ReadMended(void* context, char* buffer, int size)
{
    return static_cast<int>(
        static_cast<MarkupMender*>(context)->Read(buffer, static_cast<std::size_t>(std::max(size, 0))));
}

// The parser's findings in our own words.
const char* DescribeParserError(int code)
{
    switch (code) {
    case XML_ERR_DOCUMENT_END:
    case XML_ERR_EXTRA_CONTENT:
        return "text after the end of the script is ignored";
    case XML_ERR_INVALID_CHAR:
    case XML_ERR_INVALID_CHARREF:
    case XML_ERR_INVALID_DEC_CHARREF:
    case XML_ERR_INVALID_HEX_CHARREF:
        return "a character that may not stand in a script";
    case XML_ERR_INVALID_ENCODING:
        return "bytes that are not in the script's encoding";
    case XML_ERR_UNSUPPORTED_ENCODING:
    case XML_ERR_UNKNOWN_ENCODING:
        return "an encoding the reader does not know";
    case XML_ERR_ENTITYREF_SEMICOL_MISSING:
    case XML_ERR_ENTITYREF_NO_NAME:
        return "an \"&\" outside a tag that starts no entity reference";
    case XML_ERR_UNDECLARED_ENTITY:
    case XML_WAR_UNDECLARED_ENTITY:
        return "an entity reference outside a tag, never expanded";
    case XML_ERR_LT_IN_ATTRIBUTE:
        return "a \"<\" inside an attribute value";
    case XML_ERR_ATTRIBUTE_NOT_STARTED:
        return "an attribute value without quotes; the rest of the tag is skipped";
    case XML_ERR_ATTRIBUTE_NOT_FINISHED:
    case XML_ERR_LITERAL_NOT_FINISHED:
    case XML_ERR_STRING_NOT_CLOSED:
        return "a quoted value that is never closed";
    case XML_ERR_ATTRIBUTE_WITHOUT_VALUE:
        return "an attribute without a value";
    case XML_ERR_ATTRIBUTE_REDEFINED:
        return "an attribute given twice in one tag; the first one counts";
    case XML_ERR_NAME_REQUIRED:
        return "a \"<\" that starts no tag, or an attribute without a name";
    case XML_ERR_SPACE_REQUIRED:
        return "no blank between two attributes";
    case XML_ERR_EQUAL_REQUIRED:
        return "an attribute name without \"=\"";
    case XML_ERR_GT_REQUIRED:
        return "a tag that is not closed with \">\" or \"/>\"";
    case XML_ERR_TAG_NAME_MISMATCH:
        return "an end tag that closes another element";
    case XML_ERR_TAG_NOT_FINISHED:
    case XML_ERR_LTSLASH_REQUIRED:
        return "an element that is never closed";
    case XML_ERR_COMMENT_NOT_FINISHED:
        return "a comment that is never closed";
    case XML_ERR_HYPHEN_IN_COMMENT:
        return "\"--\" inside a comment";
    case XML_ERR_PI_NOT_STARTED:
    case XML_ERR_PI_NOT_FINISHED:
        return "a processing instruction that is never closed";
    case XML_ERR_RESERVED_XML_NAME:
        return "an XML declaration that is not at the very start";
    case XML_ERR_XMLDECL_NOT_STARTED:
    case XML_ERR_XMLDECL_NOT_FINISHED:
    case XML_ERR_VERSION_MISSING:
        return "a damaged XML declaration";
    case XML_ERR_DOCTYPE_NOT_FINISHED:
    case XML_ERR_EXT_SUBSET_NOT_FINISHED:
        return "a damaged document type declaration";
    case XML_ERR_CDATA_NOT_FINISHED:
        return "a CDATA section that is never closed";
    case XML_ERR_MISPLACED_CDATA_END:
        return "\"]]>\" outside a CDATA section";
    case XML_ERR_DOCUMENT_EMPTY:
    case XML_ERR_DOCUMENT_START:
        return "no element where the script should begin";
    case XML_ERR_NO_MEMORY:
        return "too little memory to read on";
    case XML_ERR_NAME_TOO_LONG:
    case XML_ERR_INTERNAL_ERROR:
        return "markup nested deeper, or a name or text longer, than the reader takes";
    case XML_NS_ERR_UNDEFINED_NAMESPACE:
    case XML_NS_ERR_QNAME:
    case XML_NS_ERR_XML_NAMESPACE:
    case XML_NS_ERR_ATTRIBUTE_REDEFINED:
    case XML_NS_ERR_EMPTY:
    case XML_NS_ERR_COLON:
        return "a name prefix that is never declared";
    default:
        return "markup the reader cannot make sense of";
    }
}

// Parser findings become warnings, one a line: a damaged tag makes the
// parser report its consequences too.
void CollectParserError(void* context, xmlErrorPtr error)
{
    ParseState& state = GetState(context);
    if (!error || error->code == XML_ERR_USER_STOP || state.notScript || state.parserMessages >= 1000)
        return;
    if (error->line == state.lastParserLine)
        return;
    state.lastParserLine = error->line;
    ++state.parserMessages;
    if (state.warnings.size() < kMaxRealPixWarnings)
        state.warnings.push_back({error->line, std::string("malformed markup: ") + DescribeParserError(error->code)});
}

// The line where the tag begins: the parser is at its end, and no attribute
// value holds a "<".
int GetTagLine(const xmlParserCtxtPtr context)
{
    const xmlParserInputPtr input = context->input;
    if (!input || !input->cur || !input->base)
        return 0;
    int line = input->line;
    for (const xmlChar* at = input->cur; at > input->base && *at != '<'; --at) {
        if (*at == '\n')
            --line;
    }
    return line;
}

// The parser leaves an ampersand in a value as the reference "&#38;".
std::string GetValue(const xmlChar* begin, const xmlChar* end)
{
    std::string value(reinterpret_cast<const char*>(begin), static_cast<std::size_t>(end - begin));
    std::size_t at = value.find("&#38;");
    if (at == std::string::npos)
        return value;
    std::string decoded;
    std::size_t from = 0;
    for (; at != std::string::npos; at = value.find("&#38;", from)) {
        decoded.append(value, from, at - from);
        decoded += '&';
        from = at + 5;
    }
    return decoded + value.substr(from);
}

void StartElement(void* context, const xmlChar* localName, const xmlChar*, const xmlChar*, int, const xmlChar**,
                  int attributeCount, int, const xmlChar** attributes)
{
    ParseState& state = GetState(context);
    const char* name = reinterpret_cast<const char*>(localName);
    if (!state.rootSeen) {
        state.rootSeen = true;
        if (strcasecmp(name, "imfl") != 0) {
            state.notScript = true;
            xmlStopParser(state.context);
            return;
        }
        state.open.emplace_back(name);
        return;
    }
    RealPixTag tag;
    tag.name = name;
    tag.line = GetTagLine(state.context);
    for (int i = 0; i < attributeCount; ++i) {
        const xmlChar** attribute = attributes + 5 * i;
        tag.attributes.emplace_back(reinterpret_cast<const char*>(attribute[0]), GetValue(attribute[3], attribute[4]));
    }
    const std::string parent = state.open.size() > 1 ? state.open.back() : std::string();
    state.open.emplace_back(name);
    state.builder.Add(std::move(tag), parent);
}

void EndElement(void* context, const xmlChar*, const xmlChar*, const xmlChar*)
{
    ParseState& state = GetState(context);
    if (!state.open.empty())
        state.open.pop_back();
}

// Quiets what libxml2 would print itself while one script is read.
class SilentErrors {
public:
    SilentErrors() : m_generic(xmlGenericError), m_genericContext(xmlGenericErrorContext)
    {
        m_structured = xmlStructuredError;
        m_structuredContext = xmlStructuredErrorContext;
        xmlSetGenericErrorFunc(nullptr, Ignore);
        xmlSetStructuredErrorFunc(nullptr, IgnoreStructured);
    }
    ~SilentErrors()
    {
        xmlSetGenericErrorFunc(m_genericContext, m_generic);
        xmlSetStructuredErrorFunc(m_structuredContext, m_structured);
    }
    SilentErrors(const SilentErrors&) = delete;
    SilentErrors& operator=(const SilentErrors&) = delete;

private:
    static void Ignore(void*, const char*, ...) {}
    static void IgnoreStructured(void*, xmlErrorPtr) {}

    xmlGenericErrorFunc m_generic;
    void* m_genericContext;
    xmlStructuredErrorFunc m_structured;
    void* m_structuredContext;
};

// At most one effect for each "<" and a letter, and for each 17 bytes
// (<fill start="0"/>): room for every effect at once, so the list is never
// copied while it grows. What is never filled stays untouched address space.
std::size_t EstimateElements(const char* data, std::size_t size)
{
    std::size_t count = 0;
    for (const char* at = data; (at = static_cast<const char*>(std::memchr(at, '<', size - (at - data))));) {
        ++at;
        if (at < data + size && ((*at | 0x20) >= 'a' && (*at | 0x20) <= 'z'))
            ++count;
    }
    return std::min(count, size / 17);
}

bool Parse(const char* data, std::size_t size, RealPixTimeline& timeline)
{
    MarkupMender mender(data, size);
    TimelineBuilder builder(timeline);
    ParseState state{nullptr, mender, builder, timeline.warnings, {}};
    try {
        timeline.effects.reserve(EstimateElements(data, size));
    } catch (const std::bad_alloc&) {
        // Only address space is taken, but it may be capped: the list grows as it goes.
    }

    xmlSAXHandler sax;
    std::memset(&sax, 0, sizeof sax);
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = StartElement;
    sax.endElementNs = EndElement;
    sax.serror = CollectParserError;

    const SilentErrors silent;
    std::unique_ptr<xmlParserCtxt, ContextFree> context(
        xmlCreateIOParserCtxt(&sax, &state, ReadMended, nullptr, &mender, XML_CHAR_ENCODING_NONE));
    if (!context)
        return false;
    state.context = context.get();
    // RECOVER keeps what a hand-written script gets wrong; no NOENT and no
    // DTDLOAD, so entities stay references and no external subset is read;
    // NONET forbids any fetch. BIG_LINES keeps line numbers past 65535.
    xmlCtxtUseOptions(context.get(), XML_PARSE_RECOVER | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING |
                                         XML_PARSE_BIG_LINES | XML_PARSE_NOCDATA);
    xmlParseDocument(context.get());
    if (!state.rootSeen || state.notScript)
        return false;
    builder.Finish();
    for (const RealPixWarning& warning : mender.GetWarnings()) {
        if (timeline.warnings.size() < kMaxRealPixWarnings)
            timeline.warnings.push_back(warning);
    }
    // In line order, those about the whole script first.
    std::stable_sort(timeline.warnings.begin(), timeline.warnings.end(),
                     [](const RealPixWarning& a, const RealPixWarning& b) { return a.line < b.line; });
    return true;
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
        return RealPixTimeline();
    };
    if (data == nullptr || size == 0)
        return fail("the script is empty");
    if (size > kMaxRealPixScriptSize || size > static_cast<std::size_t>(INT_MAX))
        return fail("the script is larger than 64 MB");
    if (!Parse(data, size, timeline))
        return fail("not a RealPix script (no <imfl> element)");
    if (error)
        error->clear();
    return timeline;
}

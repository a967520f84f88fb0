/*
 * Parses bytes into a libxml2 tree held by a unique_ptr and finds elements in it one level at a
 * time. A search starts at GetDocumentNode and goes down through FindChildElement or
 * FindChildElements to GetText. The node pointers belong to the tree and are invalid after the
 * next Parse or once it is freed.
 */
#include "publish/XmlDocument.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <climits>

CXmlDocument::CXmlDocument() = default;
CXmlDocument::~CXmlDocument() = default;
CXmlDocument::CXmlDocument(CXmlDocument&&) noexcept = default;
CXmlDocument& CXmlDocument::operator=(CXmlDocument&&) noexcept = default;

void CXmlDocument::Free::operator()(_xmlDoc* doc) const
{
    xmlFreeDoc(doc);
}

bool CXmlDocument::Parse(const char* data, std::size_t size)
{
    m_doc.reset();
    // The old tree is already gone here, so rejected input leaves the document empty. The upper
    // bound protects the cast to the int that xmlReadMemory takes.
    if (data == nullptr || size == 0 || size > static_cast<std::size_t>(INT_MAX))
        return false;
    // No XML_PARSE_NOENT and no XML_PARSE_DTDLOAD: entities stay references
    // and no external subset is read; NONET forbids any fetch.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    m_doc.reset(xmlReadMemory(data, static_cast<int>(size), "response.xml", nullptr, options));
    return m_doc != nullptr;
}

_xmlNode* CXmlDocument::GetDocumentNode() const
{
    // libxml2 gives documents and nodes the same leading fields, so the lookups can treat the
    // document as the root element's parent.
    return reinterpret_cast<xmlNodePtr>(m_doc.get());
}

static bool IsElementNamed(xmlNodePtr node, const std::string& name)
{
    return node->type == XML_ELEMENT_NODE && node->name != nullptr && name == reinterpret_cast<const char*>(node->name);
}

_xmlNode* CXmlDocument::FindChildElement(_xmlNode* node, const std::string& name)
{
    if (node == nullptr)
        return nullptr;
    for (xmlNodePtr child = node->children; child != nullptr; child = child->next) {
        if (IsElementNamed(child, name))
            return child;
    }
    return nullptr;
}

std::vector<_xmlNode*> CXmlDocument::FindChildElements(_xmlNode* node, const std::string& name)
{
    std::vector<_xmlNode*> found;
    if (node == nullptr)
        return found;
    for (xmlNodePtr child = node->children; child != nullptr; child = child->next) {
        if (IsElementNamed(child, name))
            found.push_back(child);
    }
    return found;
}

std::string CXmlDocument::GetText(_xmlNode* node)
{
    std::string text;
    if (node == nullptr)
        return text;
    for (xmlNodePtr child = node->children; child != nullptr; child = child->next) {
        // Nested elements are skipped: text "x", an element holding "y", then text "z" gives "xz".
        if ((child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) && child->content != nullptr)
            text += reinterpret_cast<const char*>(child->content);
    }
    return text;
}

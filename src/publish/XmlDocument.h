#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct _xmlDoc;
struct _xmlNode;

// A parsed XML document from outside (a server's answer). Parsing never
// touches the network, loads no DTD and expands no entity, so the answer
// cannot make us fetch or read anything.
class CXmlDocument {
public:
    CXmlDocument();
    ~CXmlDocument();
    CXmlDocument(CXmlDocument&&) noexcept;
    CXmlDocument& operator=(CXmlDocument&&) noexcept;

    // Replaces the content; false (and empty) when data is not well-formed XML.
    bool Parse(const char* data, std::size_t size);
    bool IsEmpty() const { return m_doc == nullptr; }

    // The document node itself; null when empty.
    _xmlNode* GetDocumentNode() const;

    // The first direct child element of node whose local name (without a
    // namespace prefix) is exactly name; null when there is none.
    static _xmlNode* FindChildElement(_xmlNode* node, const std::string& name);
    // Every direct child element of node with that local name, in order.
    static std::vector<_xmlNode*> FindChildElements(_xmlNode* node, const std::string& name);
    // The text the element holds (its text and CDATA children joined).
    static std::string GetText(_xmlNode* node);

private:
    struct Free {
        void operator()(_xmlDoc* doc) const;
    };
    std::unique_ptr<_xmlDoc, Free> m_doc;
};

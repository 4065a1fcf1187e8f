/*
 * Converts between the XmlNode tree and XML bytes through pugixml. Writing builds a pugixml
 * document from the tree, passes each text and attribute through xmlText and from Windows-1252 to
 * UTF-8, saves UTF-8 and then recodes the bytes to ISO-8859-1. Reading lets pugixml parse and
 * detect the encoding, then copies the root element back into a tree with its texts in
 * Windows-1252.
 */
#include "publish/xml_document.h"

#include "shell/cp1252.h"

#include <pugixml.hpp>

#include <sstream>

namespace dormica::publish {

namespace {

// Trims spaces, tabs, CR and LF at both ends; an all-blank text gives "".
std::string trimSpace(std::string_view s)
{
    const auto a = s.find_first_not_of(" \t\r\n");
    if (a == std::string_view::npos)
        return {};
    return std::string(s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1));
}

// A node with children writes only its children, so its own text is ignored; a leaf writes its
// text when not empty. pugixml escapes the markup characters when saving.
void build(pugi::xml_node parent, const XmlNode& n)
{
    auto e = parent.append_child(n.tag.c_str());
    for (const auto& [name, v] : n.attributes)
        e.append_attribute(name.c_str()).set_value(shell::toUtf8(xmlText(v)).c_str());
    if (n.children.empty()) {
        if (!n.text.empty())
            e.text().set(shell::toUtf8(xmlText(n.text)).c_str());
        return;
    }
    for (const auto& c : n.children)
        build(e, c);
}

// UTF-8 from pugixml to ISO-8859-1 bytes, with a numeric reference for every
// character beyond it. pugixml writes non-ASCII only inside values, where a
// reference means the same character.
std::string toLatin1(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    // Decodes one UTF-8 sequence by its lead byte, e.g. C3 A9 gives 0xE9, written as that one
    // byte; a code point above 0xFF becomes a decimal reference. A lead byte without enough
    // following bytes is copied as it stands.
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        unsigned cp = c;
        std::size_t len = 1;
        if (c >= 0xF0 && i + 3 < utf8.size() + 0) {
            cp = ((c & 0x07u) << 18) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 12) |
                 ((static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu) << 6) | (static_cast<unsigned char>(utf8[i + 3]) & 0x3Fu);
            len = 4;
        } else if (c >= 0xE0 && i + 2 < utf8.size()) {
            cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu);
            len = 3;
        } else if (c >= 0xC0 && i + 1 < utf8.size()) {
            cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
            len = 2;
        }
        if (cp <= 0xFF)
            out += static_cast<char>(cp);
        else
            out += "&#" + std::to_string(cp) + ";";
        i += len;
    }
    return out;
}

XmlNode convert(const pugi::xml_node& e)
{
    XmlNode n;
    n.tag = e.name();
    for (const auto& a : e.attributes())
        n.attributes.emplace_back(a.name(), shell::fromUtf8(a.value()));
    // An element with any element child keeps only those children; otherwise its text is the value
    // of its first text child.
    bool elements = false;
    for (const auto& c : e.children())
        if (c.type() == pugi::node_element) {
            elements = true;
            n.children.push_back(convert(c));
        }
    if (!elements)
        n.text = shell::fromUtf8(e.child_value());
    return n;
}

} // namespace

void XmlNode::value(const std::string& childTag, const std::string& v)
{
    // Callers may pass optional fields unchecked; a value such as "0" is still written.
    if (v.empty())
        return;
    XmlNode c;
    c.tag = childTag;
    c.text = v;
    children.push_back(std::move(c));
}

XmlNode& XmlNode::child(const std::string& childTag)
{
    // The reference points into children, so it stays valid only until another child is appended
    // to this node.
    children.push_back(XmlNode{childTag, {}, {}, {}});
    return children.back();
}

const XmlNode* XmlNode::find(std::string_view childTag) const
{
    for (const auto& c : children)
        if (c.tag == childTag)
            return &c;
    return nullptr;
}

std::string XmlNode::textOf(std::string_view childTag) const
{
    const auto* c = find(childTag);
    return c ? c->text : std::string();
}

std::string XmlNode::attribute(std::string_view name) const
{
    for (const auto& [k, v] : attributes)
        if (k == name)
            return v;
    return {};
}

std::string xmlText(std::string_view cp1252)
{
    std::string out;
    for (std::size_t i = 0; i < cp1252.size(); ++i) {
        const auto c = static_cast<unsigned char>(cp1252[i]);
        // CR LF and a lone CR both become one LF, e.g. "a\r\nb" and "a\rb" give "a\nb"; bytes
        // below 0x20 other than TAB and LF are dropped, bytes from 0x80 kept.
        if (c == '\r') {
            out += '\n';
            if (i + 1 < cp1252.size() && cp1252[i + 1] == '\n')
                ++i;
        } else if (c >= 0x20 || c == '\t' || c == '\n') {
            out += static_cast<char>(c);
        }
    }
    return trimSpace(out);
}

std::string writeXml(const XmlNode& root, const XmlPreamble& preamble)
{
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "iso-8859-1";
    if (!preamble.doctype.empty())
        doc.append_child(pugi::node_doctype).set_value(preamble.doctype.c_str());
    if (!preamble.comment.empty())
        doc.append_child(pugi::node_comment).set_value(preamble.comment.c_str());
    build(doc, root);
    std::ostringstream out;
    // pugixml saves UTF-8 with a three-space indent; toLatin1 then turns the bytes into the
    // ISO-8859-1 the declaration names.
    doc.save(out, "   ", pugi::format_indent, pugi::encoding_utf8);
    return toLatin1(out.str());
}

Result<XmlNode> readXml(std::string_view bytes)
{
    pugi::xml_document doc;
    const auto parsed = doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto);
    // A parse failure reports pugixml's description and the byte offset where it stopped, as
    // BadFormat.
    if (!parsed)
        return makeError(std::string("Not a well-formed XML file: ") + parsed.description() + " at byte " +
                             std::to_string(parsed.offset),
                         ErrorNumber::BadFormat);
    const auto root = doc.document_element();
    if (!root)
        return makeError("The XML file has no root element", ErrorNumber::BadFormat);
    return convert(root);
}

} // namespace dormica::publish

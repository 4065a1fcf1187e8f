#pragma once
// The XML results file as a plain tree, its writer and our own reader.
//
// Text in the tree is Windows-1252, as everywhere in core. The writer makes a
// well-formed document whatever the names hold: control characters other than
// TAB and line breaks are dropped, a line break is written as LF, the markup
// characters are escaped, and the file is ISO-8859-1 as its declaration says:
// the Windows-1252 characters outside ISO-8859-1 (the euro sign, curly quotes,
// Š, Œ ...) are written as numeric references such as "&#8364;".

#include "platform/result.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dormica::publish {

struct XmlNode {
    std::string tag;
    std::string text;  // a value element's value; "" for a container
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<XmlNode> children;

    // Appends a value element, only when the value is not empty.
    void value(const std::string& childTag, const std::string& v);
    XmlNode& child(const std::string& childTag);
    // The first child with this tag, or nullptr.
    const XmlNode* find(std::string_view childTag) const;
    // The text of the first child with this tag, or "".
    std::string textOf(std::string_view childTag) const;
    std::string attribute(std::string_view name) const;
    bool operator==(const XmlNode&) const = default;
};

// What a text becomes in the file: trimmed, characters below 0x20 other than TAB,
// CR and LF dropped, CR LF and a lone CR made LF. Reading the file gives it back.
std::string xmlText(std::string_view cp1252);

struct XmlPreamble {
    std::string doctype;  // the document type declaration's content ("QUARIO SYSTEM \"...\""); "" = none
    std::string comment;  // a comment before the root; "" = none
};

// The document's bytes: declaration (version 1.0, encoding iso-8859-1), the
// preamble, and the tree with three spaces a level.
std::string writeXml(const XmlNode& root, const XmlPreamble& preamble);

// Parses a document in any encoding its declaration names (no external entity
// is ever fetched or expanded); the root element with its text in Windows-1252.
Result<XmlNode> readXml(std::string_view bytes);

} // namespace dormica::publish

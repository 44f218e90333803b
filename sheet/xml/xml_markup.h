#pragma once

// What a document holds besides elements and character data, for the fast tokenizer: the
// byte order and XML declaration at its start, processing instructions, comments and
// CDATA sections. The bodies of the last three are read piece by piece, never kept whole.
// Each function takes the bytes [p, e) and returns where it stopped, or nullptr when `e`
// cuts what it reads before anything is consumed.

#include "sheet/xml/xml_scanner.h"

namespace kestravo::fast_xml {

// The start of the document: a UTF-16 byte order or a zero byte is an XmlEncodingError,
// a UTF-8 byte order mark is passed over.
const char* read_start(XmlScanner& scan, const char* p, const char* e, bool final);
// Where an XML declaration may stand; one that names an encoding other than UTF-8 is an
// XmlEncodingError.
const char* read_declaration_place(XmlScanner& scan, const char* p, const char* e, bool final);

// '<!' starts a comment anywhere, a CDATA section in content, and a refused document
// type declaration.
const char* read_bang(XmlScanner& scan, const char* p, const char* e, bool in_content);
// '<?target' up to the start of its body; the XML declaration is read elsewhere, so a
// target 'xml' here is one out of place.
const char* read_instruction(XmlScanner& scan, const char* p, const char* e);

// The body `scan.body` names, up to its end (the body is then none) or to the first byte
// that more input must decide.
const char* read_body(XmlScanner& scan, const char* p, const char* e, bool final);
// The body the end of the document cuts.
[[noreturn, gnu::cold]] void fail_unterminated_body(const XmlScanner& scan, const char* at);

}  // namespace kestravo::fast_xml

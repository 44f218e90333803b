/*
 * Runs expat over a document fed in pieces and passes its elements, attributes and character data
 * to the handler. Each call to feed enters expat, which calls back into the static functions here;
 * they find their object through the user data pointer. A callback that throws or refuses only
 * records why and stops the parser, and feed turns the record into an exception once expat has
 * returned. The record is not cleared, so a later feed throws again.
 */
#include "sheet/xml/xml_tokenizer.h"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <exception>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

namespace kestravo {

namespace {

// "x:row" gives "row". The view points into expat's memory, so it lasts only as long as the
// callback it was made in.
std::string_view local_name(const XML_Char* name) {
    std::string_view n(name);
    const auto colon = n.find(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

struct ParserDeleter {
    void operator()(XML_Parser p) const { XML_ParserFree(p); }
};

}  // namespace

struct XmlTokenizer::Impl {
    XmlHandler& handler;
    std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserDeleter> parser;
    std::vector<XmlAttribute> attributes;
    std::exception_ptr failure;  // raised inside a callback, rethrown after XML_Parse
    std::string refusal;         // our own reason to stop (document type declaration, bounds)
    std::size_t depth = 0;

    explicit Impl(XmlHandler& h) : handler(h), parser(XML_ParserCreate(nullptr)) {
        if (!parser) throw std::bad_alloc();
        XML_SetUserData(parser.get(), this);
        XML_SetElementHandler(parser.get(), &Impl::on_start, &Impl::on_end);
        XML_SetCharacterDataHandler(parser.get(), &Impl::on_text);
        XML_SetStartDoctypeDeclHandler(parser.get(), &Impl::on_doctype);
        XML_SetEntityDeclHandler(parser.get(), &Impl::on_entity);
        XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
    }

    // XML_FALSE makes the stop final: the parser cannot be resumed, and XML_Parse returns an error
    // status.
    void stop() { XML_StopParser(parser.get(), XML_FALSE); }

    void refuse(std::string reason) {
        if (refusal.empty()) refusal = std::move(reason);
        stop();
    }

    template <typename F>
    static void guarded(void* user_data, F&& f) {
        auto* self = static_cast<Impl*>(user_data);
        // expat may still make some callbacks after a stop; they must not reach the handler or
        // replace the first failure.
        if (self->failure || !self->refusal.empty()) return;
        // expat is C code, which an exception must not unwind through.
        try {
            f(*self);
        } catch (...) {
            self->failure = std::current_exception();
            self->stop();
        }
    }

    static void XMLCALL on_start(void* ud, const XML_Char* name, const XML_Char** atts) {
        guarded(ud, [&](Impl& self) {
            if (++self.depth > kMaxXmlDepth) return self.refuse("más de 1000 elementos anidados");
            self.attributes.clear();
            // `atts` alternates names and values and ends with a null name.
            for (const XML_Char** a = atts; a[0] != nullptr; a += 2) {
                self.attributes.push_back({local_name(a[0]), std::string_view(a[1])});
                if (self.attributes.back().value.size() > kMaxXmlTagBytes) {
                    return self.refuse("una etiqueta de más de 1 MiB");
                }
            }
            self.handler.start_element(local_name(name), self.attributes);
        });
    }

    static void XMLCALL on_end(void* ud, const XML_Char* name) {
        guarded(ud, [&](Impl& self) {
            --self.depth;
            self.handler.end_element(local_name(name));
        });
    }

    static void XMLCALL on_text(void* ud, const XML_Char* s, int len) {
        guarded(ud, [&](Impl& self) {
            self.handler.text(std::string_view(s, static_cast<std::size_t>(len)));
        });
    }

    static void XMLCALL on_doctype(void* ud, const XML_Char*, const XML_Char*, const XML_Char*,
                                   int) {
        auto* self = static_cast<Impl*>(ud);
        if (self->refusal.empty()) {
            self->refusal = kDoctypeRefusal;
        }
        self->stop();
    }

    static void XMLCALL on_entity(void* ud, const XML_Char*, int, const XML_Char*, int,
                                  const XML_Char*, const XML_Char*, const XML_Char*,
                                  const XML_Char*) {
        on_doctype(ud, nullptr, nullptr, nullptr, 0);
    }
};

XmlTokenizer::XmlTokenizer(XmlHandler& handler) : impl_(std::make_unique<Impl>(handler)) {}
XmlTokenizer::~XmlTokenizer() = default;

// The body runs at least once, so an empty last piece still tells expat that the document ends.
void XmlTokenizer::feed(const char* data, std::size_t size, bool last) {
    XML_Parser p = impl_->parser.get();
    do {
        // expat takes the length as an int. With INT_MAX / 2 = 1073741823, 3 GiB go in as three
        // full pieces and one of 3 bytes, and only that one may be marked final.
        const int piece = static_cast<int>(std::min<std::size_t>(size, INT_MAX / 2));
        const bool final_piece = last && static_cast<std::size_t>(piece) == size;
        const XML_Status status = XML_Parse(p, data, piece, final_piece ? XML_TRUE : XML_FALSE);
        // Looked at before the status, because a stop also makes XML_Parse fail and the general
        // message would hide the real cause.
        if (impl_->failure) std::rethrow_exception(impl_->failure);
        if (!impl_->refusal.empty()) throw XmlError(impl_->refusal);
        if (status != XML_STATUS_OK) {
            // expat counts columns from 0, the message from 1.
            throw XmlError("XML mal formado en la línea " +
                           std::to_string(XML_GetCurrentLineNumber(p)) + ", columna " +
                           std::to_string(XML_GetCurrentColumnNumber(p) + 1) + " (" +
                           XML_ErrorString(XML_GetErrorCode(p)) + ")");
        }
        data += piece;
        size -= static_cast<std::size_t>(piece);
    } while (size > 0);
}

}  // namespace kestravo

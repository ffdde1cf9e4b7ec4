/*
 * Feeds one zip part through expat piece by piece and turns the parser's callbacks into XmlEvents
 * calls. An exception must not unwind through expat's C frames, so Parse::guarded stores it and
 * stops the parser, and the fail lambda rethrows it once XML_Parse has returned. It then leaves
 * through ZipArchive::read, which closes the part. Nothing is buffered, so a reader may have
 * received many events before an error ends the parse.
 */
#include "panlist/xml_part.hpp"

#include <exception>
#include <memory>

#include <expat.h>

#include "base/error.hpp"

namespace corvantis {

namespace {

constexpr char NAMESPACE_SEPARATOR = '|';

// Searches from the right because a namespace name may itself hold a bar, while an XML name
// cannot: "ns|row" gives "row".
std::string_view local_name(std::string_view name) {
    const std::size_t bar = name.rfind(NAMESPACE_SEPARATOR);
    return bar == std::string_view::npos ? name : name.substr(bar + 1);
}

// The parser and what its callbacks share: the events and the first exception one of them threw.
struct Parse {
    XML_Parser parser;
    XmlEvents& events;
    std::exception_ptr failure;

    template <class Step>
    void guarded(Step&& step) {
        // Expat may still make a callback or two after XML_StopParser; these are dropped so that
        // the first exception is kept.
        if (failure) return;
        try {
            step();
        } catch (...) {
            failure = std::current_exception();
            XML_StopParser(parser, XML_FALSE);
        }
    }
};

void on_start(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto* p = static_cast<Parse*>(data);
    p->guarded([&] { p->events.start(local_name(name), attributes); });
}

void on_end(void* data, const XML_Char* name) {
    auto* p = static_cast<Parse*>(data);
    p->guarded([&] { p->events.end(local_name(name)); });
}

void on_text(void* data, const XML_Char* text, int length) {
    auto* p = static_cast<Parse*>(data);
    p->guarded([&] { p->events.text(std::string_view(text, static_cast<std::size_t>(length))); });
}

void on_doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    auto* p = static_cast<Parse*>(data);
    p->guarded([] { throw Error("holds a document type declaration, which a workbook never has"); });
}

struct ParserFree {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

}  // namespace

bool parse_xml_part(ZipArchive& zip, const std::string& name, XmlEvents& events) {
    const std::unique_ptr<XML_ParserStruct, ParserFree> parser(
        XML_ParserCreateNS(nullptr, NAMESPACE_SEPARATOR));
    if (!parser) throw Error("out of memory for the XML parser");
    Parse parse{parser.get(), events, nullptr};
    XML_SetUserData(parser.get(), &parse);
    XML_SetElementHandler(parser.get(), on_start, on_end);
    XML_SetCharacterDataHandler(parser.get(), on_text);
    XML_SetStartDoctypeDeclHandler(parser.get(), on_doctype);
    const auto fail = [&]() {
        if (parse.failure) {
            try {
                // An Error gains the part's name; other exceptions, such as std::bad_alloc, pass
                // through unchanged.
                std::rethrow_exception(parse.failure);
            } catch (const Error& e) {
                throw Error("the part " + name + " " + e.what());
            }
        }
        throw Error("the part " + name + " is not well-formed XML (line " +
                    std::to_string(XML_GetCurrentLineNumber(parser.get())) + ": " +
                    XML_ErrorString(XML_GetErrorCode(parser.get())) + ")");
    };
    const bool found = zip.read(name, [&](std::string_view chunk) {
        if (XML_Parse(parser.get(), chunk.data(), static_cast<int>(chunk.size()), XML_FALSE) !=
            XML_STATUS_OK)
            fail();
    });
    // Checked before the final XML_Parse call, which would report an absent part as malformed.
    if (!found) return false;
    // The empty final call makes expat report a document that stops early, such as one with an
    // unclosed element.
    if (XML_Parse(parser.get(), nullptr, 0, XML_TRUE) != XML_STATUS_OK) fail();
    return true;
}

// The view returned points into expat's own memory, valid only during the start event; copy it to
// keep it.
std::optional<std::string_view> attribute(const char** attributes, std::string_view name,
                                          bool namespaced) {
    for (const char** a = attributes; a[0] && a[1]; a += 2) {
        const std::string_view full = a[0];
        if (local_name(full) != name) continue;
        if (namespaced && full.find(NAMESPACE_SEPARATOR) == std::string_view::npos) continue;
        return std::string_view(a[1]);
    }
    return std::nullopt;
}

}  // namespace corvantis

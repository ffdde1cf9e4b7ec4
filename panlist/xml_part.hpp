// An XML part of a zip archive read with expat as a stream of events, element names without
// their namespaces. A document type declaration is refused (no entities can be declared).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "panlist/zip_parts.hpp"

namespace corvantis {

// What a part's reader does at each event; each may throw Error, which ends the reading.
struct XmlEvents {
    virtual ~XmlEvents() = default;
    // `attributes` is expat's list of name and value pairs, ended by null.
    virtual void start(std::string_view name, const char** attributes) = 0;
    virtual void end(std::string_view name) = 0;
    virtual void text(std::string_view text) = 0;
};

// Parses the part `name` of `zip` into `events`; false when there is no such part. Error when
// it is not well-formed XML (or beyond the zip's limits).
bool parse_xml_part(ZipArchive& zip, const std::string& name, XmlEvents& events);

// The value of the attribute whose name, without its namespace, is `name`; with `namespaced`
// only an attribute that has a namespace (r:id, not id).
std::optional<std::string_view> attribute(const char** attributes, std::string_view name,
                                          bool namespaced = false);

}  // namespace corvantis

/*
 * Reads the first sheet of a zipped workbook row by row. xlsx_rows follows relationship ids from
 * the package to the workbook and on to the sheet's part, loads the shared strings, then streams
 * the sheet through SheetEvents, which calls the sink as a row ends. The strings must be loaded
 * first, because a cell's text is a view into that table or into texts kept with the current row.
 * Those row texts are dropped when the next row starts, so a sink must copy what it wants to keep.
 */
#include "panlist/xlsx_rows.hpp"

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/error.hpp"
#include "panlist/xml_part.hpp"
#include "panlist/zip_parts.hpp"

namespace corvantis {

namespace {

constexpr std::size_t MAX_ROW = 1'048'576;

// Thrown through the sheet's parser when the sink wants no more rows.
struct NoMoreRows {};

// Fails when a cell's text of `length` bytes is longer than a cell may be.
void check_cell_length(std::size_t length) {
    if (length > MAX_CELL_BYTES)
        throw Error("has a text longer than a cell can hold (32,767 characters)");
}

// Appends `text` to `out` unless that makes it longer than a cell may be.
void append_cell_text(std::string& out, std::string_view text) {
    // The parser may deliver one text in several pieces, so the limit applies to the sum and is
    // tested before anything is added.
    check_cell_length(out.size() + text.size());
    out += text;
}

// The part that `target` names, relative to the folder `folder` ("xl/") unless it begins with
// "/"; "." and ".." steps are resolved.
std::string resolve_target(std::string_view folder, std::string_view target) {
    std::string joined = target.starts_with('/') ? std::string(target.substr(1))
                                                 : std::string(folder) + std::string(target);
    // With the folder "xl/" and the target "../xl/./worksheets/a.xml", ".." removes the first "xl"
    // and "." is skipped, which leaves "xl/worksheets/a.xml".
    std::vector<std::string> steps;
    std::size_t at = 0;
    while (at <= joined.size()) {
        std::size_t slash = joined.find('/', at);
        if (slash == std::string::npos) slash = joined.size();
        const std::string step = joined.substr(at, slash - at);
        if (step == "..") {
            // A ".." at the root has nothing to remove and is dropped.
            if (!steps.empty()) steps.pop_back();
        } else if (!step.empty() && step != ".") {
            steps.push_back(step);
        }
        at = slash + 1;
    }
    std::string out;
    for (const std::string& s : steps) out += (out.empty() ? "" : "/") + s;
    return out;
}

std::string folder_of(const std::string& part) {
    const std::size_t slash = part.rfind('/');
    // The slash stays with the folder, so a target can be appended directly; a part at the root
    // has an empty folder.
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels"
std::string rels_of(const std::string& part) {
    const std::string folder = folder_of(part);
    return folder + "_rels/" + part.substr(folder.size()) + ".rels";
}

struct Relationship {
    std::string type, target;
};

// A relationships part: each relationship by its id.
struct RelsEvents : XmlEvents {
    std::map<std::string, Relationship> by_id;
    void start(std::string_view name, const char** attributes) override {
        if (name != "Relationship") return;
        const auto id = attribute(attributes, "Id");
        const auto target = attribute(attributes, "Target");
        // Of two entries with the same id the first one stays. A missing type becomes empty and so
        // matches no kind.
        if (id && target)
            by_id.try_emplace(std::string(*id),
                              Relationship{std::string(attribute(attributes, "Type").value_or("")),
                                           std::string(*target)});
    }
    void end(std::string_view) override {}
    void text(std::string_view) override {}

    // The target of the first relationship whose type ends in `/kind`.
    std::optional<std::string> of_kind(std::string_view kind) const {
        // A slash must stand before the suffix, so a type ending in "/xsharedStrings" does not
        // pass for "sharedStrings"; the size test keeps that index from going below zero. Entries
        // are tried in the order of their ids, not in that of the part.
        for (const auto& [id, r] : by_id)
            if (r.type.size() > kind.size() && r.type.ends_with(kind) &&
                r.type[r.type.size() - kind.size() - 1] == '/')
                return r.target;
        return std::nullopt;
    }
};

// The workbook: the relationship id of its first sheet.
struct WorkbookEvents : XmlEvents {
    std::optional<std::string> first_sheet;
    void start(std::string_view name, const char** attributes) override {
        if (name != "sheet" || first_sheet) return;
        // A sheet without a namespaced id is passed over, and the next one may still count.
        if (const auto id = attribute(attributes, "id", true)) first_sheet = std::string(*id);
    }
    void end(std::string_view) override {}
    void text(std::string_view) override {}
};

// Which text of a string item counts: that of its `t` elements, but not of its phonetic runs.
struct StringText {
    // While this is above zero a `t` is ignored, so the reading aid of a string does not get mixed
    // into its text.
    int phonetic = 0;  // depth within rPh
    bool in_t = false;
    void start(std::string_view name) {
        if (name == "rPh") ++phonetic;
        if (name == "t" && phonetic == 0) in_t = true;
    }
    void end(std::string_view name) {
        if (name == "rPh" && phonetic > 0) --phonetic;
        if (name == "t") in_t = false;
    }
};

// The shared strings table, within its limits: the texts end to end, and where each ends.
struct SharedStrings {
    std::string texts;
    // The texts "ab", "" and "cde" are held as "abcde" with the ends 2, 2, 5: text 1 runs from 2
    // to 2 and text 2 from 2 to 5. at() needs an index below the size of `ends`, which
    // SheetEvents::cell_text checks.
    std::vector<std::uint32_t> ends;
    std::string_view at(std::size_t i) const {
        const std::size_t start = i == 0 ? 0 : ends[i - 1];
        return std::string_view(texts).substr(start, ends[i] - start);
    }
};

struct SharedStringsEvents : XmlEvents {
    SharedStrings strings;
    bool in_si = false;
    StringText item;
    std::size_t item_start = 0;
    void start(std::string_view name, const char**) override {
        if (name == "si") {
            in_si = true;
            item_start = strings.texts.size();
            // Clears what the previous item left, so that each item starts outside `t` and `rPh`.
            item = {};
        } else if (in_si) {
            item.start(name);
        }
    }
    void end(std::string_view name) override {
        if (name != "si") {
            if (in_si) item.end(name);
            return;
        }
        in_si = false;
        if (strings.ends.size() >= MAX_SHARED_STRINGS)
            throw Error("has more than 2,000,000 shared strings, more than a list of PANs can "
                        "need");
        // An item without text still gets an end, or the indexes of all later strings would shift.
        // The cast loses nothing, since text() keeps the total within MAX_SHARED_BYTES.
        strings.ends.push_back(static_cast<std::uint32_t>(strings.texts.size()));
    }
    void text(std::string_view text) override {
        if (!in_si || !item.in_t) return;
        // Rich text splits an item into several `t` elements, whose texts are joined here; the
        // cell limit covers the item from item_start on.
        check_cell_length(strings.texts.size() - item_start + text.size());
        if (strings.texts.size() + text.size() > MAX_SHARED_BYTES)
            throw Error("has more than 64 MB of shared strings, more than a list of PANs can "
                        "need");
        strings.texts += text;
    }
};

// The column of a cell reference such as "AB12" (0 for A), or nullopt when it has no letters.
std::optional<std::uint32_t> column_of(std::string_view ref) {
    // Letters count as digits from 1 to 26: "AB" gives 1, then 1 * 26 + 2 = 28, and so column 27
    // from zero. What follows the letters is not looked at.
    std::uint32_t column = 0;
    std::size_t letters = 0;
    for (; letters < ref.size() && ref[letters] >= 'A' && ref[letters] <= 'Z'; ++letters) {
        column = column * 26 + static_cast<std::uint32_t>(ref[letters] - 'A' + 1);
        // Tested at each letter, so a long run of letters fails before the number can overflow.
        if (column > MAX_COLUMNS)
            throw Error("has a cell beyond column XFD, the last a sheet holds");
    }
    if (letters == 0) return std::nullopt;
    return column - 1;
}

// A whole number written in decimal digits, or nullopt (also beyond `limit`).
std::optional<std::size_t> number_of(std::string_view text, std::size_t limit) {
    // Ten digits reach at most 9,999,999,999, which a 64-bit size_t holds, so the loop needs no
    // overflow test. Leading zeros count towards the ten.
    if (text.empty() || text.size() > 10) return std::nullopt;
    std::size_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<std::size_t>(c - '0');
    }
    if (n > limit) return std::nullopt;
    return n;
}

// The sheet: each row's cells that hold text, to the sink.
struct SheetEvents : XmlEvents {
    const SharedStrings& shared;
    const RowSink& sink;
    SheetEvents(const SharedStrings& s, const RowSink& k) : shared(s), sink(k) {}

    std::size_t row = 0;
    std::uint32_t next_column = 0;
    Cells cells;
    // A deque leaves its elements where they are when it grows at the end, so the views in `cells`
    // stay valid. A vector would move the strings, and the views of short ones would dangle.
    std::deque<std::string> row_texts;  // the row's texts that are not shared strings
    TextCount count;
    bool in_row = false, in_cell = false, in_v = false, in_is = false;
    std::uint32_t column = 0;
    std::string type, value, inline_text;
    StringText inline_item;

    void start(std::string_view name, const char** attributes) override {
        if (name == "row") {
            const auto r = attribute(attributes, "r");
            const auto given = r ? number_of(*r, MAX_ROW) : std::nullopt;
            // A number that is present must be from 1 to MAX_ROW; only a row without one takes the
            // number after the previous row's.
            if (r && (!given || *given == 0))
                throw Error("has a row numbered \"" + std::string(r->substr(0, 20)) +
                            "\", not a row of a sheet");
            row = given ? *given : row + 1;
            if (row > MAX_ROW) throw Error("has more rows than a sheet holds");
            in_row = true;
            next_column = 0;
            // The cells go together with the texts they point into, so no view from the previous
            // row is left behind.
            cells.clear();
            row_texts.clear();
            count.row = 0;
        } else if (name == "c" && in_row) {
            const auto r = attribute(attributes, "r");
            const auto given = r ? column_of(*r) : std::nullopt;
            column = given ? *given : next_column;
            // column_of already refuses references that are too far right; this catches a cell
            // without a reference that follows one in the last column.
            if (column >= MAX_COLUMNS) throw Error("has a cell beyond column XFD, the last a sheet holds");
            type = std::string(attribute(attributes, "t").value_or(""));
            value.clear();
            inline_text.clear();
            inline_item = {};
            in_cell = true;
        } else if (in_cell && name == "v") {
            // Only `v` and `is` are collected, so the formula in a cell's `f` is left out and its
            // stored result is used.
            in_v = true;
        } else if (in_cell && name == "is") {
            in_is = true;
        } else if (in_is) {
            inline_item.start(name);
        }
    }

    void end(std::string_view name) override {
        if (name == "v") {
            in_v = false;
        } else if (name == "is") {
            in_is = false;
        } else if (in_is) {
            inline_item.end(name);
        } else if (name == "c" && in_cell) {
            in_cell = false;
            // Set before the return for an empty cell, so that a following cell without a
            // reference still lands one column further on.
            next_column = column + 1;
            const std::string_view text = cell_text();
            if (text.empty()) return;
            count.add(text.size());
            cells.push_back({column, text});
        } else if (name == "row" && in_row) {
            in_row = false;
            // A row without any text reaches the sink too, with no cells. The exception is the way
            // out of the middle of a parse, and xlsx_rows takes it as a normal end.
            if (!sink(row, cells)) throw NoMoreRows{};
        }
    }

    void text(std::string_view text) override {
        if (in_v) append_cell_text(value, text);
        if (in_is && inline_item.in_t) append_cell_text(inline_text, text);
    }

    // The cell's text: its shared string itself, or a copy kept with the row.
    std::string_view cell_text() {
        if (type == "s") {
            const std::size_t strings = shared.ends.size();
            // number_of lets through an index equal to the number of strings, so the second test
            // is needed. A cell without a value fails here as well.
            const auto index = number_of(value, strings);
            if (!index || *index >= strings)
                throw Error("has a cell that refers to shared string \"" + value.substr(0, 20) +
                            "\", of " + std::to_string(strings));
            return shared.at(*index);
        }
        // Numbers, booleans and formula results are passed on as the sheet spells them, without
        // conversion.
        const std::string& own = type == "inlineStr" ? inline_text : value;
        if (own.empty()) return {};
        // `value` and `inline_text` are reused by the next cell, so the view must refer to a copy.
        return row_texts.emplace_back(own);
    }
};

// Parses a part that must be there.
void parse_required(ZipArchive& zip, const std::string& name, XmlEvents& events) {
    if (!parse_xml_part(zip, name, events)) throw Error("the workbook has no part " + name);
}

}  // namespace

void xlsx_rows(std::string_view bytes, const RowSink& sink) {
    ZipArchive zip(bytes);

    RelsEvents package;
    // The result is ignored on purpose: without this part the map stays empty and the usual path
    // of the workbook is used.
    parse_xml_part(zip, "_rels/.rels", package);
    const std::string workbook =
        resolve_target("", package.of_kind("officeDocument").value_or("xl/workbook.xml"));

    WorkbookEvents book;
    parse_required(zip, workbook, book);
    if (!book.first_sheet) throw Error("the workbook has no sheet");
    RelsEvents parts;
    parse_required(zip, rels_of(workbook), parts);
    // The workbook gives only an id for its sheet; the path comes from the workbook's own
    // relationships, relative to its folder.
    const auto sheet = parts.by_id.find(*book.first_sheet);
    if (sheet == parts.by_id.end())
        throw Error("the workbook names no part for its first sheet (" + book.first_sheet->substr(0, 40) + ")");

    SharedStringsEvents shared;
    // A workbook may have no shared strings. The table then stays empty, and only a cell that
    // refers to it causes an Error.
    if (const auto strings = parts.of_kind("sharedStrings"))
        parse_xml_part(zip, resolve_target(folder_of(workbook), *strings), shared);

    SheetEvents rows(shared.strings, sink);
    try {
        parse_required(zip, resolve_target(folder_of(workbook), sheet->second.target), rows);
    } catch (const NoMoreRows&) {
    }
}

}  // namespace corvantis

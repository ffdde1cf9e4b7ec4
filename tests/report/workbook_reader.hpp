// Reads a saved report back for tests: the XML parts through `unzip -p`, the cells of a sheet
// with their values, formulas and resolved formats, and XPath queries through `xmllint`.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <map>
#include <stdexcept>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
// The Windows C runtime names these functions with an underscore, so command_output() can use one
// spelling on every platform.
#define popen _popen
#define pclose _pclose
#endif

namespace corvantis::test {

// Whether `unzip` and `xmllint` can be run (the tests that read the saved XML need them).
inline bool have_xml_tools() {
    // Both must exit with 0. Each call starts the programs anew, and the constructor of Workbook
    // makes such a call.
    return std::system("unzip -v >/dev/null 2>&1") == 0 &&
           std::system("xmllint --version >/dev/null 2>&1") == 0;
}

// Within single quotes the shell takes everything literally except the quote itself, so each one
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
inline std::string shell_quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Standard output of a shell command (stdin from `input` when given).
inline std::string command_output(const std::string& command) {
    std::string out;
    // A command that cannot be started gives "", the same as one that prints nothing.
    if (std::FILE* p = popen(command.c_str(), "r")) {
        char buf[65536];
        // Appends by the count read, so zero bytes in the output are kept.
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        // Waits for the command to end. Its exit status is dropped, so callers see a failure just
        // as missing output.
        pclose(p);
    }
    return out;
}

inline std::string xlsx_part(const std::filesystem::path& xlsx, const std::string& part) {
    // Error messages are discarded, so a part that is not in the zip reads as "".
    return command_output("unzip -p " + shell_quote(xlsx.string()) + " " + shell_quote(part) +
                          " 2>/dev/null");
}

// The string value of an XPath expression over `xml`; namespaces are ignored by writing
// *[local-name()='x'] in the expression.
inline std::string xpath(const std::string& xml, const std::string& expr) {
    std::random_device rd;
    // xmllint reads the XML from a file. The random number keeps tests that run at the same time
    // from sharing one.
    const auto name =
        std::filesystem::temp_directory_path() / ("corvantis-xpath-" + std::to_string(rd()));
    if (std::FILE* f = std::fopen(name.string().c_str(), "wb")) {
        std::fwrite(xml.data(), 1, xml.size(), f);
        std::fclose(f);
    }
    std::string out = command_output("xmllint --xpath " + shell_quote(expr) + " " +
                                     shell_quote(name.string()) + " 2>/dev/null");
    std::filesystem::remove(name);
    // Drops the line end that xmllint puts after its result, and no more than one.
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

inline std::string attr(const std::string& tag, const std::string& name) {
    // The leading space keeps a short name from matching the end of a longer one, as "Id" would in
    // numFmtId="0". The value is returned still escaped, and an absent attribute looks like an
    // empty one.
    const std::string key = " " + name + "=\"";
    const auto at = tag.find(key);
    if (at == std::string::npos) return {};
    const auto start = at + key.size();
    return tag.substr(start, tag.find('"', start) - start);
}

inline std::string unescape(std::string s) {
    // "&amp;" must come last. The text "&amp;lt;" stands for "&lt;", and undoing the ampersand
    // first would turn it into "<". Stepping past each replaced character likewise keeps
    // "&amp;amp;" from being undone twice.
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [from, to] : entities)
        for (std::size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += 1)
            s.replace(at, std::string(from).size(), to);
    return s;
}

// The text between <tag ...> and </tag> after `from`, or "" when absent.
inline std::string inner(const std::string& xml, const std::string& tag, std::size_t from = 0) {
    for (std::size_t at = xml.find("<" + tag, from); at != std::string::npos;
         at = xml.find("<" + tag, at + 1)) {
        const char next = xml[at + tag.size() + 1];
        // Passes over longer names that begin the same way, so "f" does not match "<font>". A
        // self-closing "<f/>" is passed over too, as it has no text.
        if (next != ' ' && next != '>') continue;
        const auto start = xml.find('>', at) + 1;
        return xml.substr(start, xml.find("</" + tag + ">", start) - start);
    }
    return {};
}

// All elements <tag .../> or <tag ...>...</tag> (start tags only) in order.
inline std::vector<std::string> elements(const std::string& xml, const std::string& tag) {
    std::vector<std::string> out;
    for (std::size_t at = 0; (at = xml.find("<" + tag, at)) != std::string::npos; ++at) {
        const char next = xml[at + tag.size() + 1];
        // Unlike inner(), this also accepts "/", so "<b/>" counts, while "sheet" still does not
        // match "<sheets>".
        if (next != ' ' && next != '>' && next != '/') continue;
        out.push_back(xml.substr(at, xml.find('>', at) - at + 1));
    }
    return out;
}

// The resolved format of a cell.
struct CellFormat {
    std::string num_format = "General";
    std::string font;
    double size = 0;
    bool bold = false;
    bool italic = false;
    std::string colour;  // RGB, "" when unset
    std::string fill;    // RGB of a solid fill, "" when none
    bool border = false;
    std::string border_colour;
    std::string halign, valign;
    bool wrap = false;
};

struct XCell {
    std::string ref;
    std::string type;     // t attribute: "inlineStr", "s", "str", "" (number)
    // For a shared string this is the text itself, already looked up, not its index.
    std::string value;    // <v> or the inline text
    std::string formula;  // without the leading "="
    CellFormat format;
    // Tells a cell that is in the sheet but empty from one that is not there at all.
    bool present = false;
};

struct XSheet {
    std::string xml;
    std::map<std::string, XCell> cells;
    const XCell& at(const std::string& ref) const {
        // Static, because at() returns a reference that must stay valid after the call.
        static const XCell none;
        const auto it = cells.find(ref);
        return it == cells.end() ? none : it->second;
    }
    // Returns a copy, so it may be called on a temporary sheet, as in book.sheet(name).text(ref).
    std::string text(const std::string& ref) const { return at(ref).value; }
    // std::stod throws when the cell is absent or holds no number, which fails the test.
    double number(const std::string& ref) const { return std::stod(at(ref).value); }
};

// The constructor loads the sheet names, styles and shared strings once, and sheet() uses them to
// resolve each cell. The sheets themselves are not cached: each call unzips and parses again, so
// the file must still exist.
class Workbook {
  public:
    explicit Workbook(std::filesystem::path path) : path_(std::move(path)) {
        if (!have_xml_tools()) return;
        for (const std::string& s : elements(part("xl/workbook.xml"), "sheet"))
            names_.push_back(unescape(attr(s, "name")));
        read_styles();
    }

    std::string part(const std::string& name) const { return xlsx_part(path_, name); }
    const std::vector<std::string>& sheet_names() const { return names_; }

    XSheet sheet(const std::string& name) const {
        std::size_t index = 0;
        while (index < names_.size() && names_[index] != name) ++index;
        if (index == names_.size()) throw std::runtime_error("no sheet " + name);
        XSheet sh;
        // Takes the parts to be numbered in the order workbook.xml lists the sheets: the second
        // name is sheet2.xml.
        sh.xml = part("xl/worksheets/sheet" + std::to_string(index + 1) + ".xml");
        const std::string& x = sh.xml;
        // The loop has no step of its own; the last line of the body moves `at` past the cell just
        // read.
        for (std::size_t at = 0; (at = x.find("<c r=\"", at)) != std::string::npos;) {
            const auto tag_end = x.find('>', at);
            const std::string tag = x.substr(at, tag_end - at + 1);
            XCell c;
            c.present = true;
            c.ref = attr(tag, "r");
            c.type = attr(tag, "t");
            const std::string s = attr(tag, "s");
            // A cell without a style attribute uses format 0.
            c.format = format(s.empty() ? 0 : std::stoul(s));
            std::size_t end = tag_end + 1;
            // A cell ending in "/>" has a format but no content. Looking for its "</c>" would find
            // that of a later cell and swallow those between.
            if (tag[tag.size() - 2] != '/') {
                end = x.find("</c>", tag_end);
                const std::string body = x.substr(tag_end + 1, end - tag_end - 1);
                c.formula = unescape(inner(body, "f"));
                c.value = unescape(c.type == "inlineStr" ? inner(body, "t") : inner(body, "v"));
                // The value was an index into the shared strings; at() throws if it is out of
                // range.
                if (c.type == "s") c.value = strings_.at(std::stoul(c.value));
            }
            sh.cells[c.ref] = c;
            at = end;
        }
        return sh;
    }

  private:
    CellFormat format(std::size_t xf_index) const {
        const std::string& xf = xfs_.at(xf_index);
        CellFormat f;
        const std::string num = attr(xf, "numFmtId");
        // An id that is not in the table leaves "General" in place.
        if (const auto it = num_formats_.find(num); it != num_formats_.end())
            f.num_format = it->second;
        const std::string& font = fonts_.at(std::stoul(attr(xf, "fontId")));
        f.bold = font.find("<b/>") != std::string::npos;
        f.italic = font.find("<i/>") != std::string::npos;
        for (const std::string& e : elements(font, "sz")) f.size = std::stod(attr(e, "val"));
        for (const std::string& e : elements(font, "name")) f.font = attr(e, "val");
        for (const std::string& e : elements(font, "color")) f.colour = attr(e, "rgb");
        const std::string& fill = fills_.at(std::stoul(attr(xf, "fillId")));
        // Other patterns leave the fill empty, even if they name a colour.
        if (fill.find("patternType=\"solid\"") != std::string::npos)
            for (const std::string& e : elements(fill, "fgColor")) f.fill = attr(e, "rgb");
        const std::string& border = borders_.at(std::stoul(attr(xf, "borderId")));
        f.border = border.find("style=\"thin\"") != std::string::npos;
        for (const std::string& e : elements(border, "color")) f.border_colour = attr(e, "rgb");
        for (const std::string& e : elements(xf, "alignment")) {
            f.halign = attr(e, "horizontal");
            f.valign = attr(e, "vertical");
            f.wrap = attr(e, "wrapText") == "1";
        }
        for (auto* c : {&f.colour, &f.fill, &f.border_colour})
            if (c->size() == 8) *c = c->substr(2);  // ARGB to RGB
        return f;
    }

    // Splits the children <tag> of <list> into whole elements (start tag to end tag).
    static std::vector<std::string> children(const std::string& xml, const std::string& list,
                                             const std::string& tag) {
        std::vector<std::string> out;
        // Starting inside the named list matters because other lists may hold the same tag:
        // cellStyleXfs has <xf> elements too. The space keeps "fonts" from matching a longer name.
        const auto from = xml.find('>', xml.find("<" + list + " ")) + 1;
        const auto until = xml.find("</" + list + ">", from);
        for (std::size_t at = xml.find("<" + tag, from); at < until;
             at = xml.find("<" + tag, at + 1)) {
            const char next = xml[at + tag.size() + 1];
            if (next != ' ' && next != '>' && next != '/') continue;
            const auto tag_end = xml.find('>', at);
            std::size_t end = tag_end + 1;
            // The 3 covers "</" and ">", so "</font>" is 4 + 3 = 7 characters long.
            if (xml[tag_end - 1] != '/') end = xml.find("</" + tag + ">", at) + tag.size() + 3;
            out.push_back(xml.substr(at, end - at));
            // The loop searches from at + 1, which is then the first character after this element.
            // Tags nested inside it are skipped.
            at = end - 1;
        }
        return out;
    }

    void read_styles() {
        const std::string xml = part("xl/styles.xml");
        // Built-in formats have fixed ids that styles.xml does not spell out. Those listed here
        // are known to the reader, and the file's own formats are added after them.
        num_formats_ = {{"0", "General"}, {"1", "0"},        {"2", "0.00"},
                        {"3", "#,##0"},   {"4", "#,##0.00"}, {"14", "m/d/yy"}};
        for (const std::string& e : elements(xml, "numFmt"))
            num_formats_[attr(e, "numFmtId")] = unescape(attr(e, "formatCode"));
        fonts_ = children(xml, "fonts", "font");
        fills_ = children(xml, "fills", "fill");
        borders_ = children(xml, "borders", "border");
        xfs_ = children(xml, "cellXfs", "xf");
        const std::string sst = part("xl/sharedStrings.xml");
        // Strings are stored in file order because cells refer to them by position. Just the first
        // <t> of each entry is taken.
        for (std::size_t at = 0; (at = sst.find("<si>", at)) != std::string::npos; ++at)
            strings_.push_back(unescape(inner(sst, "t", at)));
    }

    std::filesystem::path path_;
    std::vector<std::string> names_;
    std::map<std::string, std::string> num_formats_;
    // A position in each of these is the id that the XML uses, so their order must not change.
    std::vector<std::string> fonts_, fills_, borders_, xfs_, strings_;
};

// Replaces every stretch of `text` that has the given shape ('9' a digit, 'A' a capital, 'a' a
// small letter, anything else itself) with `mark`; returns how many it replaced.
inline int mask(std::string& text, std::string_view shape, std::string_view mark) {
    auto fits = [&](std::size_t at) {
        for (std::size_t i = 0; i < shape.size(); ++i) {
            // Not checked against the end of the text; the loop below calls this just where the
            // whole shape still fits.
            const char c = text[at + i];
            const bool ok = shape[i] == '9'   ? c >= '0' && c <= '9'
                            : shape[i] == 'A' ? c >= 'A' && c <= 'Z'
                            : shape[i] == 'a' ? c >= 'a' && c <= 'z'
                                              : c == shape[i];
            if (!ok) return false;
        }
        return true;
    };
    int count = 0;
    for (std::size_t at = 0; at + shape.size() <= text.size(); ++at) {
        if (!fits(at)) continue;
        // The search goes on inside the mark, from its second character, so a mark must not
        // contain the shape it replaces.
        text.replace(at, shape.size(), mark);
        ++count;
    }
    return count;
}

// Every part of the workbook by name, with the two times that differ from run to run masked:
// the "Report generated" time on the Summary sheet and the file's creation time.
inline std::map<std::string, std::string> masked_parts(const std::filesystem::path& xlsx,
                                                       int& masked) {
    std::map<std::string, std::string> parts;
    // Lists the names in the zip, one to a line.
    std::istringstream names(command_output("unzip -Z1 " + shell_quote(xlsx.string())));
    for (std::string name; std::getline(names, name);) {
        std::string text = xlsx_part(xlsx, name);
        const int hits = mask(text, "99-Aaa-9999 99:99", "GENERATED") +
                         mask(text, "9999-99-99T99:99:99Z", "CREATED");
        // Adds one for a part with a masked time, however many it has. The caller's count is not
        // reset, so one counter can run over several workbooks and must start at 0.
        masked += hits > 0;
        parts[name] = text;
    }
    return parts;
}

}  // namespace corvantis::test

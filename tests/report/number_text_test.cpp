// Numbers stay numbers: every number cell of a saved workbook reads back as the very double that
// was written, including those whose shortest exact text needs 17 significant digits (where
// printf's "%.16G" lost the last one), large rupee amounts, negatives and tiny fractions.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "report/workbook_file.hpp"
#include "report/workbook_reader.hpp"
#include "support/test_support.hpp"

namespace corvantis::test {
namespace {

// The doubles written, one per row: sums that binary fractions cannot hold exactly, amounts
// near the largest a statement carries, and the edges of the double's range.
std::vector<double> tricky_numbers() {
    return {0.1 + 0.2,
            1e15 + 0.3,
            0.1,
            1.0 / 3.0,
            -2.0 / 3.0,
            9999999999999.99,
            123456789012.34,
            -98765432.1,
            12345678.905,
            100000000.0,
            0.0,
            42.0,
            -1.0,
            2.5e-5,
            1e-7,
            std::nextafter(1.0, 2.0),
            9007199254740993.0,
            1.7976931348623157e308,
            std::numeric_limits<double>::denorm_min(),
            -123.45e21};
}

TEST(NumberText, EveryNumberCellReadsBackAsTheDoubleWritten) {
    if (!have_xml_tools()) GTEST_SKIP() << "unzip and xmllint are needed";
    TempDir dir;
    const auto path = dir.path / "numbers.xlsx";
    const std::vector<double> numbers = tricky_numbers();
    for (const bool constant_memory : {true, false}) {
        SCOPED_TRACE(constant_memory ? "constant memory" : "in memory");
        {
            WorkbookFile file(path, "numbers", constant_memory);
            lxw_worksheet* sheet = workbook_add_worksheet(file.workbook(), "Numbers");
            for (std::size_t i = 0; i < numbers.size(); ++i)
                worksheet_write_number(sheet, static_cast<lxw_row_t>(i), 0, numbers[i], nullptr);
            file.save();
        }
        const XSheet sheet = Workbook(path).sheet("Numbers");
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            std::string ref = "A";
            ref += std::to_string(i + 1);
            const std::string& text = sheet.text(ref);
            ASSERT_FALSE(text.empty()) << ref;
            char* end = nullptr;
            const double back = std::strtod(text.c_str(), &end);
            EXPECT_EQ(*end, '\0') << ref << " holds " << text;
            // Bit for bit: the same double, not merely an equal-looking one.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(numbers[i]))
                << ref << " holds " << text << " for " << numbers[i];
        }
    }
}

}  // namespace
}  // namespace corvantis::test

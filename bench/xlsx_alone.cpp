// The reference for report writing: libxlsxwriter alone, in constant-memory mode, writing sheets
// of the given sizes with a number in every other cell and a short text in the rest.
//   bench_xlsx_alone OUT.xlsx ROWS:COLUMNS [ROWS:COLUMNS ...]
#include <chrono>
#include <cstdio>
#include <string>

#include <xlsxwriter.h>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_xlsx_alone OUT.xlsx ROWS:COLUMNS...\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* workbook = workbook_new_opt(argv[1], &options);
    lxw_format* number = workbook_add_format(workbook);
    format_set_num_format(number, "#,##0.00");
    for (int i = 2; i < argc; ++i) {
        unsigned long rows = 0, columns = 0;
        if (std::sscanf(argv[i], "%lu:%lu", &rows, &columns) != 2) return 2;
        lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
        for (lxw_row_t r = 0; r < rows; ++r)
            for (lxw_col_t c = 0; c < columns; ++c) {
                if (c % 2 == 0)
                    worksheet_write_number(sheet, r, c, 1234.5 + r, number);
                else
                    worksheet_write_string(sheet, r, c, "ZQXPA1003M", nullptr);
            }
    }
    if (workbook_close(workbook) != LXW_NO_ERROR) return 1;
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("xlsx_alone_s=%.3f\n", took);
    return 0;
}

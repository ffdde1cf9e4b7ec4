// Pictures of the settings dialog for the documentation and for looking at it on each screen
// density: each tab, a save refused for a wrong rate, and a certificate list just imported.
//     settings_screens OUT_DIR
// writes OUT_DIR/settings-{picture}-{dpi}dpi.png, dpi being the screen's (run it under a display
// set to 96 or 144 dpi). Built with the tests only.
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "base/program.hpp"
#include "base/utf8_path.hpp"
#include "gui/application.hpp"
#include "gui/settings_dialog.hpp"
#include "gui/widget_helpers.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

// A settings file as an accountant's might be after a year: a code of its own, two certificates.
constexpr const char* SETTINGS = R"({
  "sections": {"1099": {"desc": "Commission - own code", "rate": 2.0, "threshold": 20000,
                        "threshold_basis": "annual", "confirmed": false}},
  "filing_date": "2026-07-31",
  "certificates": {
    "LDC2026A0001": {"rate": 0.5, "limit": 9740160, "consumed_before": 1250000,
                     "from": "2026-04-01", "to": "2027-03-31"},
    "LDC2026B0042": {"rate": 1.0, "limit": 500000, "from": "2026-06-15", "to": "2027-03-31"}
  }
})";

// The deductor's list, with one row that cannot be taken.
constexpr const char* CERTIFICATE_LIST =
    "Certificate No,PAN,Rate (%),Amount limit,Amount consumed,Valid from,Valid to\n"
    "LDC2026C0107,ABCPE1234F,0.75,\"12,00,000\",0,01/04/2026,31/03/2027\n"
    "LDC2026A0001,ABCCR2103M,0.5,9740160,2500000,01/04/2026,31/03/2027\n"
    "LDC2026D0311,ABCHG2108S,,300000,0,01/07/2026,31/03/2027\n";

int save(QWidget& widget, const std::filesystem::path& folder, const std::string& picture,
         int dpi) {
    QApplication::processEvents();
    const auto file = folder / ("settings-" + picture + "-" + std::to_string(dpi) + "dpi.png");
    if (!widget.grab().save(path_to_qt(file))) {
        std::fprintf(stderr, "cannot write %s\n", file.string().c_str());
        return 1;
    }
    std::printf("%s\n", file.string().c_str());
    return 0;
}

int run(const std::filesystem::path& out) {
    std::filesystem::create_directories(out);
    const int dpi = static_cast<int>(std::lround(QGuiApplication::primaryScreen()->logicalDotsPerInch()));
    test::TempDir dir;
    const auto file = dir.path / CONFIG_NAME;
    test::write_file(file, SETTINGS);
    test::write_file(dir.path / "certificates.csv", CERTIFICATE_LIST);
    int failures = 0;
    {
        SettingsDialog dialog(file);
        dialog.show();
        auto* tabs = dialog.findChild<QTabWidget*>(QStringLiteral("tabs"));
        const char* names[] = {"sections", "rates", "dates", "codes", "certificates", "figures"};
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            failures += save(dialog, out, names[i], dpi);
        }
        dialog.import_certificates(path_to_qt(dir.path / "certificates.csv"));
        failures += save(dialog, out, "certificate-import", dpi);
    }
    {
        SettingsDialog dialog(file);
        dialog.show();
        auto* sections = dialog.findChild<QTableWidget*>(QStringLiteral("sections"));
        sections->item(1, 2)->setText(QStringLiteral("10%"));
        dialog.save();
        failures += save(dialog, out, "errors", dpi);
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace corvantis

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: settings_screens OUT_DIR\n");
        return 2;
    }
    const std::filesystem::path out = corvantis::path_of_utf8(argv[1]);
    corvantis::declare_dpi_awareness();  // as the program does, so Windows does not scale the pictures
    auto app = corvantis::make_application(argc, argv);
    return corvantis::run(out);
}

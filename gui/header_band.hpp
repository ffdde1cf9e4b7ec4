// The white band at the top of the window: the logo (or the maker's name), the program's name
// and tagline, its version and date; and the navy rule under it.
#pragma once

#include <QPixmap>
#include <QWidget>
#include <filesystem>
#include <optional>
#include <vector>

class QHBoxLayout;

namespace corvantis {

class HeaderBand : public QWidget {
    Q_OBJECT

  public:
    // Loads the logo from the first of `resource_folders` that holds it, scaled to px(62) high.
    HeaderBand(const std::vector<std::filesystem::path>& resource_folders, double scale,
               QWidget* parent);

    // The scaled logo, absent when it could not be loaded (the band shows the fallback name).
    const std::optional<QPixmap>& logo() const { return logo_; }

  private:
    // n scaled pixels at the window's density.
    int px(double n) const;
    void add_logo(QHBoxLayout* row);
    void add_fallback(QHBoxLayout* row);
    void add_name_block(QHBoxLayout* row);
    void add_version_block(QHBoxLayout* row);

    double scale_;
    std::optional<QPixmap> logo_;
};

// The navy rule under the header band, px(4) high.
QWidget* make_navy_rule(double scale, QWidget* parent);

}  // namespace corvantis

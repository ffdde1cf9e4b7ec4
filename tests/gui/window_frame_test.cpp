// The window frame: scaled sizes, header band, logo and its fallback, footer, button looks.
#include <gtest/gtest.h>

#include <QBoxLayout>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QLineEdit>
#include <QUrl>

#include "gui/button_look.hpp"
#include "gui/corvantis_app.hpp"
#include "gui/px.hpp"
#include "gui/resource_path.hpp"
#include "gui/result_area.hpp"
#include "gui/widget_helpers.hpp"
#include "gui/window_constants.hpp"
#include "gui_test_support.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

using test::DesktopLog;
using test::find;
using test::hooks_for;
using test::TempDir;

// Halves go to the even neighbour: 10 at 1.25 is 12.5 and gives 12, while 6 at 1.25 is 7.5 and
// gives 8. Both 1.25 and 1.5 are exact in binary, so these products are true ties and not near
// misses.
TEST(ScaledPixels, RoundToTheNearestHalvesToEven) {
    struct Case {
        double scale;
        int n;
        int expected;
    };
    constexpr Case cases[] = {
        {1.0, 940, 940},   {1.25, 10, 12},   {1.25, 6, 8},      {1.25, 14, 18},   {1.25, 18, 22},
        {1.25, 940, 1175}, {1.25, 730, 912}, {1.25, 820, 1025}, {1.25, 710, 888}, {1.25, 62, 78},
        {1.5, 730, 1095},  {1.5, 710, 1065}, {1.5, 62, 93},     {1.5, 3, 4},      {1.5, 5, 8}};
    for (const Case& c : cases)
        EXPECT_EQ(scaled_px(c.n, c.scale), c.expected) << c.n << " at " << c.scale;
}

// A folder holding a 400 x 120 logo.
struct LogoFolder {
    TempDir dir;
    LogoFolder() {
        // Saved under LOGO_NAME, the name the window looks up in its resource folders. The 400 x
        // 120 shape fixes the logo widths that the size table expects.
        test::test_picture(400, 120).save(QString::fromStdString((dir.path / LOGO_NAME).string()));
    }
};

// Member order matters here. The QApplication has to exist before any widget, and the log and the
// settings folder are used to build the hooks passed to app. Destruction runs the other way, so
// the window goes before the things it was built on.
struct Window {
    QApplication& qt = test::test_app();
    DesktopLog log;
    TempDir settings;
    CorvantisApp app;
    QWidget& root = app;
    // The scale is given outright, so the expected sizes do not depend on the screen the test runs
    // on.
    Window(std::vector<std::filesystem::path> resources, double scale)
        : app(hooks_for(log, settings.path, std::move(resources), scale)) {}
};

TEST(WindowFrame, SizesFollowTheDensityScale) {
    test::test_app();
    LogoFolder logo;
    struct Case {
        double scale;
        QSize size, minimum, logo;
        int body_side, body_top;
    };
    // Each size is its value at 1.0 put through the half-to-even rounding: the side margin 18 at
    // 1.25 is 22.5 and gives 22, the top margin 14 is 17.5 and gives 18. The logo's height is
    // scaled first and its width follows from the picture's shape, with the fraction dropped: 62
    // high gives 206.67, so 206.
    const Case cases[] = {
        {1.0, {940, 730}, {820, 710}, {206, 62}, 18, 14},
        {1.25, {1175, 912}, {1025, 888}, {260, 78}, 22, 18},
        {1.5, {1410, 1095}, {1230, 1065}, {310, 93}, 27, 21},
        {2.0, {1880, 1460}, {1640, 1420}, {413, 124}, 36, 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        Window w({logo.dir.path}, c.scale);
        EXPECT_EQ(w.root.windowTitle(), QStringLiteral("Corvantis  v2.0"));
        EXPECT_EQ(w.root.size(), c.size);
        EXPECT_EQ(w.root.minimumSize(), c.minimum);
        ASSERT_TRUE(w.app.logo());
        EXPECT_EQ(w.app.logo()->size(), c.logo);
        // The path entry is as high as a line of its font with its padding, px(4) + px(2) above
        // and below, its border and its own margin; the line sits at the top of that room.
        auto* entry = find<QLineEdit>(&w.root, "path_entry");
        // The two parts are rounded separately and then added. At 1.25 that is 5 + 2 = 7, whereas
        // scaling 6 in one go would give 8.
        const int padding = scaled_px(4, c.scale) + scaled_px(2, c.scale);
        EXPECT_EQ(entry->minimumHeight(), QFontMetrics(entry->font()).height() + 2 * padding + 4);
        // Equal minimum and maximum heights fix the entry's height, so the layout can neither
        // stretch nor squeeze it.
        EXPECT_EQ(entry->maximumHeight(), entry->minimumHeight());
        EXPECT_EQ(entry->alignment(), Qt::AlignLeft | Qt::AlignTop);
        // The band holds the logo with px(10) above and below it.
        EXPECT_EQ(find<QWidget>(&w.root, "header_band")->sizeHint().height(),
                  c.logo.height() + 2 * scaled_px(10, c.scale));
        auto* body = find<QWidget>(&w.root, "body");
        const QMargins m = body->layout()->contentsMargins();
        EXPECT_EQ(m, QMargins(c.body_side, c.body_top, c.body_side, 0));
        // The footer's spacing stays in plain pixels at every density.
        auto* footer = find<QWidget>(&w.root, "support_footer");
        EXPECT_EQ(footer->layout()->contentsMargins(), QMargins(0, 4, 0, 10));
        EXPECT_EQ(find<QWidget>(&w.root, "navy_rule")->height(), scaled_px(4, c.scale));
        // Qt holds a resize to the widget's minimum size, so asking for 100 x 100 has to end at
        // exactly the minimum.
        w.root.resize(100, 100);
        EXPECT_EQ(w.root.size(), c.minimum);
    }
}

TEST(WindowFrame, HeaderBandShowsTheLogoAndDividerOrTheFallback) {
    test::test_app();
    LogoFolder logo;
    TempDir empty;
    TempDir broken;
    // The file exists under the right name but cannot be decoded. This must lead to the same
    // fallback as a folder with no logo at all.
    test::write_file(broken.path / LOGO_NAME, "not a picture");
    {
        Window w({logo.dir.path}, 1.0);
        EXPECT_NE(find<QLabel>(&w.root, "logo"), nullptr);
        auto* divider = find<QWidget>(&w.root, "divider");
        ASSERT_NE(divider, nullptr);
        // The layout hands out final sizes once the window is shown and its events are processed;
        // the heights below are read only after that.
        w.root.show();
        QApplication::processEvents();
        EXPECT_EQ(divider->width(), 1);
        auto* band = find<QWidget>(&w.root, "header_band");
        // As high as the logo with its margins; the divider stops px(14) short of both edges.
        EXPECT_EQ(band->height(), 62 + 2 * 10);
        // With the band at 62 + 20 = 82, the divider comes to 82 - 28 = 54.
        EXPECT_EQ(divider->height(), band->height() - 2 * 14);
        EXPECT_EQ(test::background(divider), QColor(EDGE));
        EXPECT_EQ(find<QLabel>(&w.root, "logo_fallback"), nullptr);
    }
    for (const auto& folder : {empty.path, broken.path}) {
        Window w({folder}, 1.0);
        EXPECT_FALSE(w.app.logo());
        auto* fallback = find<QLabel>(&w.root, "logo_fallback");
        ASSERT_NE(fallback, nullptr);
        EXPECT_EQ(fallback->text(), QStringLiteral("Quenlor"));
        EXPECT_TRUE(fallback->font().bold());
        EXPECT_EQ(fallback->font().pointSize(), 13);
        EXPECT_EQ(test::text_colour(fallback), QColor(NAVY));
        // The divider belongs to the logo and is absent with the fallback text, while the name,
        // the version and the rule below the band are there without a logo too.
        EXPECT_EQ(find<QWidget>(&w.root, "divider"), nullptr);
        EXPECT_EQ(find<QLabel>(&w.root, "app_name")->text(), QStringLiteral("Corvantis"));
        EXPECT_EQ(find<QLabel>(&w.root, "version")->text(), QStringLiteral("Version 2.0"));
        EXPECT_NE(find<QWidget>(&w.root, "navy_rule"), nullptr);
    }
}

TEST(WindowFrame, TheShippedArtworkLoads) {
    test::test_app();
    const auto resources = test::source_dir() / "resources";
    Window w({resources}, 1.0);
    ASSERT_TRUE(w.app.logo());
    // Only the height is fixed, at 62 for scale 1.0; the width depends on the shape of the shipped
    // picture.
    EXPECT_EQ(w.app.logo()->height(), 62);
    // Naming the format asks Qt for its ICO reader. A null image therefore means that either the
    // file or Qt's support for the format is missing.
    const QImage icon(QString::fromStdString((resources / ICON_NAME).string()), "ICO");
    EXPECT_FALSE(icon.isNull());
}

TEST(ResourceLookup, ThePackagesCopyWinsOverTheProgramFolders) {
    TempDir package, program;
    // The file is first put only in the later folder, which shows that the search goes on past a
    // folder without it. Once the earlier folder has a copy too, the order of the list decides.
    test::write_file(program.path / "a.png", "x");
    EXPECT_EQ(find_resource({package.path, program.path}, "a.png"), program.path / "a.png");
    test::write_file(package.path / "a.png", "x");
    EXPECT_EQ(find_resource({package.path, program.path}, "a.png"), package.path / "a.png");
    EXPECT_EQ(find_resource({package.path, program.path}, "b.png"), std::nullopt);
    // A folder that bears the wanted name does not count as a resource, so the lookup must still
    // come back empty.
    std::filesystem::create_directory(program.path / "dir.png");
    EXPECT_EQ(find_resource({program.path}, "dir.png"), std::nullopt);
}

TEST(WindowFrame, AtTheMinimumSizeOnlyTheBodyGivesUpHeight) {
    test::test_app();
    for (double scale : {1.0, 1.25}) {
        SCOPED_TRACE(scale);
        Window w({}, scale);
        ReportTotals totals;
        Result result;
        // Results are filled in first so that the body has content competing for height when the
        // window shrinks. This goes straight to the result area without a run, so the status line
        // keeps its opening text, as checked at the end.
        find<ResultArea>(&w.root, "results")->show_result(result, totals, {});
        w.root.show();
        w.root.resize(w.root.minimumSize());
        QApplication::processEvents();
        for (const char* name : {"header_band", "support_footer"}) {
            auto* part = find<QWidget>(&w.root, name);
            // Equality with the size hint rules out both squeezing and stretching.
            EXPECT_EQ(part->height(), part->sizeHint().height()) << name;
        }
        auto* status = find<QLabel>(&w.root, "status");
        EXPECT_EQ(status->height(), status->sizeHint().height());
        auto* footer = find<QWidget>(&w.root, "support_footer");
        EXPECT_EQ(footer->mapTo(&w.root, QPoint(0, footer->height())).y(), w.root.height());
        // QRect's bottom() is the last row inside the rectangle, y + height - 1, so one more is
        // the row where the footer must start. Status line and footer therefore touch without a
        // gap or an overlap.
        EXPECT_EQ(status->geometry().bottom() + 1, footer->geometry().top());
        EXPECT_EQ(status->text(), QStringLiteral("Select an eTDS statement text file to begin."));
    }
}

// Receives the addresses the footer's links hand to the desktop.
class LinkCatcher : public QObject {
    Q_OBJECT
  public:
    // Kept in click order, which the test relies on when it tells the mail address from the web
    // address.
    std::vector<QUrl> urls;
  public slots:
    // Qt calls this by its name, given as "open" to setUrlHandler, so it must stay a slot taking
    // one QUrl. The lookup needs Q_OBJECT and the moc file included at the end.
    void open(const QUrl& url) { urls.push_back(url); }
};

TEST(SupportFooter, LinksOpenMailAndWebAddresses) {
    test::test_app();
    Window w({}, 1.0);
    w.root.show();
    QApplication::processEvents();
    LinkCatcher catcher;
    // URL handlers apply to the whole process. They are set before the clicks so that the
    // addresses come here and no mail program or browser is started.
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    auto* mail = find<QLabel>(&w.root, "support_mail");
    auto* web = find<QLabel>(&w.root, "support_url");
    EXPECT_EQ(mail->text().contains(QStringLiteral("mail: ") + SUPPORT_MAIL), true);
    EXPECT_EQ(web->text().contains(QStringLiteral("call: ") + SUPPORT_URL), true);
    EXPECT_EQ(mail->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(mail->font().underline() || mail->text().contains("underline"));
    test::left_click(mail, mail->rect().center());
    test::left_click(web, web->rect().center());
    // Removed before the ASSERT below, which leaves the test at once when it fails; the handlers
    // must not outlast the catcher they point to.
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_EQ(catcher.urls.size(), 2u);
    EXPECT_EQ(catcher.urls[0], QUrl(QStringLiteral("mailto:") + SUPPORT_MAIL));
    EXPECT_EQ(catcher.urls[1], QUrl(QString::fromLatin1(SUPPORT_URL)));
}

TEST(ButtonLooks, StateColoursApplyInTheirOrder) {
    struct Case {
        ButtonStyle style;
        bool active, disabled;
        const char *face, *border, *light, *dark, *text;  // text null: the theme's
    };
    // When a button is both active and disabled, the styles differ: the ordinary one shows its
    // active face #E1E7F0, the accent one its disabled #8E9CB9. An active accent button keeps its
    // NAVY border, while a disabled one changes the border as well.
    constexpr Case cases[] = {
        {ButtonStyle::Ordinary, false, false, "#EEF1F6", EDGE, "#EEF1F6", "#EEF1F6", nullptr},
        {ButtonStyle::Ordinary, true, false, "#E1E7F0", EDGE, "#EEF1F6", "#EEF1F6", nullptr},
        {ButtonStyle::Ordinary, false, true, "#F4F6FA", EDGE, "#EEF1F6", "#EEF1F6", nullptr},
        {ButtonStyle::Ordinary, true, true, "#E1E7F0", EDGE, "#EEF1F6", "#EEF1F6", nullptr},
        {ButtonStyle::Accent, false, false, NAVY, NAVY, NAVY, NAVY, "white"},
        {ButtonStyle::Accent, true, false, "#2B4C86", NAVY, "#2B4C86", "#2B4C86", "white"},
        {ButtonStyle::Accent, false, true, "#8E9CB9", "#8E9CB9", "#8E9CB9", "#8E9CB9", "#EEF1F6"},
        {ButtonStyle::Accent, true, true, "#8E9CB9", "#8E9CB9", "#8E9CB9", "#8E9CB9", "#EEF1F6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.style) << c.active << c.disabled);
        const ButtonColours got = button_colours(c.style, c.active, c.disabled);
        EXPECT_EQ(got.face, QColor(c.face));
        EXPECT_EQ(got.border, QColor(c.border));
        EXPECT_EQ(got.light, QColor(c.light));
        EXPECT_EQ(got.dark, QColor(c.dark));
        // A null text stands for a default QColor, which is invalid and so differs from every real
        // colour, black included.
        EXPECT_EQ(got.text, c.text ? QColor(c.text) : QColor());
    }
}

TEST(ButtonLooks, ButtonsPaintTheirColours) {
    test::test_app();
    Window w({}, 1.0);
    w.root.show();
    QApplication::processEvents();
    // Each call paints the button afresh into an image, so the pixel shows the state set just
    // before the call.
    auto pixel = [](QWidget* button, int x, int y) {
        return QColor(button->grab().toImage().pixel(x, y));
    };
    QPushButton* run = find<QPushButton>(&w.root, "btn_run");  // disabled at start
    const int mid = run->height() / 2;
    // Column 0 is the border, column 1 the light edge and column 3 the face. Half the height keeps
    // the samples away from the corners.
    EXPECT_EQ(pixel(run, 0, mid), QColor("#8E9CB9"));
    EXPECT_EQ(pixel(run, 3, mid), QColor("#8E9CB9"));
    run->setEnabled(true);
    EXPECT_EQ(pixel(run, 0, mid), QColor(NAVY));
    EXPECT_EQ(pixel(run, 3, mid), QColor(NAVY));
    // Setting the attribute by hand puts the button in its active look without moving a real
    // pointer.
    run->setAttribute(Qt::WA_UnderMouse, true);
    EXPECT_EQ(pixel(run, 0, mid), QColor(NAVY));
    EXPECT_EQ(pixel(run, 1, mid), QColor("#2B4C86"));
    EXPECT_EQ(pixel(run, 3, mid), QColor("#2B4C86"));

    QPushButton* browse = find<QPushButton>(&w.root, "btn_browse");
    browse->setAttribute(Qt::WA_UnderMouse, true);
    // An active ordinary button has three different colours from the outside in, so this also
    // shows that the sampled columns hit border, edge and face separately.
    EXPECT_EQ(pixel(browse, 0, browse->height() / 2), QColor(EDGE));
    EXPECT_EQ(pixel(browse, 1, browse->height() / 2), QColor("#EEF1F6"));
    EXPECT_EQ(pixel(browse, 3, browse->height() / 2), QColor("#E1E7F0"));
    EXPECT_EQ(browse->font().pointSize(), 9);
    EXPECT_EQ(run->font().pointSize(), 10);
    EXPECT_TRUE(run->font().bold());
}

TEST(PathEntry, IsReadOnlyWithAWhiteField) {
    test::test_app();
    Window w({}, 1.25);
    auto* entry = find<QLineEdit>(&w.root, "path_entry");
    EXPECT_TRUE(entry->isReadOnly());
    w.root.show();
    QApplication::processEvents();
    const QImage shot = entry->grab().toImage();
    // The leftmost column at half height is the entry's border, and the centre is its field.
    EXPECT_EQ(QColor(shot.pixel(0, shot.height() / 2)), QColor(EDGE));
    EXPECT_EQ(QColor(shot.pixel(shot.width() / 2, shot.height() / 2)), QColor(Qt::white));
    EXPECT_TRUE(entry->styleSheet().contains(QStringLiteral("padding: 5px")));  // px(4) at 1.25
}

}  // namespace
}  // namespace corvantis

#include "window_frame_test.moc"

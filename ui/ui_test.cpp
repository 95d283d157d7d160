#include "ui/Access.h"
#include "ui/Colors.h"
#include "ui/Controls.h"
#include "ui/FewColours.h"
#include "ui/Fonts.h"
#include "ui/Form.h"
#include "ui/HiddenWindows.h"

#include <QBackingStore>
#include <QFile>
#include <QFontInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <utility>

class UiTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { ui::InstallFontSubstitutions(); }
    void colors_data();
    void colors();
    void designFacesAreInstalled_data();
    void designFacesAreInstalled();
    void systemFaceHasOneSize_data();
    void systemFaceHasOneSize();
    void pointsToPixels_data();
    void pointsToPixels();
    void pixelsToPoints_data();
    void pixelsToPoints();
    void outerSizeLeavesClientArea();
    void autoSizedLabelFollowsItsText();
    void escapeDoesNotCloseAWindow();
    void pictureFollowsItsSize_data();
    void pictureFollowsItsSize();
    void spokenRussian_data();
    void spokenRussian();
    void fewColours_data();
    void fewColours();
    void hiddenWindowsGiveBackTheirStore();
    void coveredControlsAreDisabled();
};

void UiTest::colors_data()
{
    QTest::addColumn<quint32>("bgr");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("red is the low byte") << quint32(255) << QColor(255, 0, 0);
    QTest::newRow("blue is the high byte") << quint32(16711680) << QColor(0, 0, 255);
    QTest::newRow("window colour of the theory window")
        << quint32(8421631) << QColor(0xFF, 0x80, 0x80);
    QTest::newRow("bits above 24 are ignored") << quint32(0x01FFCD9B) << QColor(0x9B, 0xCD, 0xFF);
}

void UiTest::colors()
{
    QFETCH(quint32, bgr);
    QFETCH(QColor, expected);
    QCOMPARE(ui::ColorFromBgr(bgr), expected);
}

void UiTest::designFacesAreInstalled_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("installed");
    QTest::newRow("Arial") << "Arial"
                           << "Liberation Sans";
    QTest::newRow("MS Sans Serif") << "MS Sans Serif"
                                   << "Liberation Sans";
    QTest::newRow("Arial Black") << "Arial Black"
                                 << "DejaVu Sans";
}

void UiTest::designFacesAreInstalled()
{
    QFETCH(QString, face);
    QFETCH(QString, installed);
    const QFont font = ui::DesignFont(face, 13, ui::Bold);
    QCOMPARE(QFontInfo(font).family(), installed);
    QCOMPARE(QFontInfo(font).pixelSize(), 13);
}

void UiTest::systemFaceHasOneSize_data()
{
    QTest::addColumn<int>("asked");
    QTest::newRow("a small height") << 6;
    QTest::newRow("its own height") << 13;
    QTest::newRow("a large height") << 30;
}

void UiTest::systemFaceHasOneSize()
{
    QFETCH(int, asked);
    const QFont font = ui::DesignFont("System", asked);
    QCOMPARE(font.pixelSize(), ui::kSystemPixelHeight);
    QVERIFY(font.bold());
    QCOMPARE(ui::DesignFont("Arial", asked).pixelSize(), asked);
}

void UiTest::pointsToPixels_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("pixels");
    // Every size the layouts use, and a chart's negative heights, which round away from zero too.
    const std::pair<int, int> sizes[] = { { 7, 9 }, { 8, 11 }, { 9, 12 }, { 10, 13 }, { 11, 15 },
        { 12, 16 }, { 14, 19 }, { 0, 0 }, { -8, -11 }, { -10, -13 } };
    for (const auto& [points, pixels] : sizes)
        QTest::addRow("%d pt", points) << points << pixels;
}

void UiTest::pointsToPixels()
{
    QFETCH(int, points);
    QFETCH(int, pixels);
    QCOMPARE(ui::PixelsForPoints(points), pixels);
}

void UiTest::pixelsToPoints_data()
{
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("points");
    QTest::newRow("11 px") << 11 << 8;
    QTest::newRow("13 px") << 13 << 10;
    QTest::newRow("a half point up: 14 px") << 14 << 11;
    QTest::newRow("a half point away from zero: -14 px") << -14 << -11;
    QTest::newRow("16 px") << 16 << 12;
    QTest::newRow("-2 px") << -2 << -2;
}

void UiTest::pixelsToPoints()
{
    QFETCH(int, pixels);
    QFETCH(int, points);
    QCOMPARE(ui::PointsForPixels(pixels), points);
}

void UiTest::outerSizeLeavesClientArea()
{
    ui::Form form;
    form.SetOuterSize(544, 375);
    QCOMPARE(form.size(), QSize(536, 348));
}

void UiTest::autoSizedLabelFollowsItsText()
{
    QWidget parent;
    const QFont font = ui::DesignFont("Arial", 13, ui::Bold);
    QLabel* label = ui::MakeLabel(&parent, "LabelSoname", "XXX", QRect(368, 24, 27, 16), font, 0);
    const int before = label->width();
    ui::SetCaption(label, "ИВАНОВ ИВАН ИВАНОВИЧ");
    QVERIFY(label->width() > before);
    QCOMPARE(label->pos(), QPoint(368, 24));
}

void UiTest::escapeDoesNotCloseAWindow()
{
    ui::Form form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::keyClick(&form, Qt::Key_Escape);
    QVERIFY(form.isVisible());
}

// A picture is rendered once for its size and copied after that (the parsed picture is not kept);
// at a new size it is read and rendered anew, stretched to the new bounds.
void UiTest::pictureFollowsItsSize_data()
{
    QTest::addColumn<bool>("kept"); // its rendering kept while hidden
    QTest::newRow("given back while hidden") << false;
    QTest::newRow("kept while hidden") << true;
}

void UiTest::pictureFollowsItsSize()
{
    QFETCH(bool, kept);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("halves.svg"));
    QFile svg(path);
    QVERIFY(svg.open(QIODevice::WriteOnly));
    svg.write(R"(<svg xmlns="http://www.w3.org/2000/svg" width="2" height="1">
        <rect width="1" height="1" fill="#ff0000"/><rect x="1" width="1" height="1" fill="#0000ff"/>
        </svg>)");
    svg.close();
    QWidget window;
    window.resize(100, 40);
    auto* picture = new ui::Picture(&window, path);
    picture->SetKeptWhileHidden(kept);
    picture->setGeometry(0, 0, 40, 20);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto colourAt = [&](int x) { return picture->grab().toImage().pixelColor(x, 10); };
    QCOMPARE(colourAt(10), QColor(Qt::red));
    QCOMPARE(colourAt(30), QColor(Qt::blue));
    picture->resize(80, 20);
    QCOMPARE(colourAt(30), QColor(Qt::red));
    QCOMPARE(colourAt(70), QColor(Qt::blue));
    // Shown again, the picture is drawn as before, from what was kept or read again.
    window.hide();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(colourAt(70), QColor(Qt::blue));
    // Resized while hidden, it is rendered again at its new size.
    window.hide();
    picture->resize(60, 20);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(colourAt(20), QColor(Qt::red));
    QCOMPARE(colourAt(50), QColor(Qt::blue));
}

namespace {

// An image of `common` colours, each on a run of 10 pixels, then `rare` colours one pixel each,
// every one `offset` levels of blue away from a common colour (past the 256th, up to 3 levels of
// red as well).
QImage Colours(int common, int rare, int offset, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(100, (common * 10 + rare + 99) / 100, format);
    image.fill(QColor(0, 0, 0));
    int n = 0;
    const auto put = [&](QColor c) { image.setPixelColor(n % 100, n / 100, c), ++n; };
    for (int k = 0; k < common; ++k) {
        for (int i = 0; i < 10; ++i)
            put(QColor(k % 16 * 16, k / 16 * 16, 100));
    }
    for (int k = 0; k < rare; ++k)
        put(QColor(k % 16 * 16 + k / 256, k / 16 % 16 * 16, 100 + offset));
    return image;
}

int LargestChannelError(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            largest = std::max({ largest, std::abs(p.red() - q.red()),
                std::abs(p.green() - q.green()), std::abs(p.blue() - q.blue()) });
        }
    }
    return largest;
}

} // namespace

void UiTest::spokenRussian_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("Latin K and a inside a word")
        << u"Kaким будет ОПН?"_qs << u"Каким будет ОПН?"_qs;
    QTest::newRow("a word of look-alikes only")
        << u"Bce вопросы заданы. Оценка : 5"_qs << u"Все вопросы заданы. Оценка : 5"_qs;
    QTest::newRow("the unit kind with a Latin H") << u"ЗHСЕ 49"_qs << u"ЗНСЕ 49"_qs;
    QTest::newRow("a digit 3 for З") << u"Передается 3ПCE"_qs << u"Передается ЗПСЕ"_qs;
    QTest::newRow("a Latin T") << u"TПС"_qs << u"ТПС"_qs;
    QTest::newRow("Latin a of ПСa; b of ПСb stays") << u"от ПСa к ПСb"_qs << u"от ПСа к ПСb"_qs;
    QTest::newRow("Latin e and a in a warning")
        << QString::fromUtf16(u"Введите д\u0061нны\u0065 !") << u"Введите данные !"_qs;
    QTest::newRow("a Latin c for the preposition")
        << u"Принята MSU c SI=0011"_qs << u"Принята MSU с SI=0011"_qs;
    QTest::newRow("designations stay Latin") << u"Поля MSU: CK, OPC=1110, SLS=0001, DPC"_qs
                                             << u"Поля MSU: CK, OPC=1110, SLS=0001, DPC"_qs;
    QTest::newRow("a longer Latin word stays") << u"файлы pcap"_qs << u"файлы pcap"_qs;
    QTest::newRow("a text without Russian stays") << u"Confirm a box"_qs << u"Confirm a box"_qs;
}

void UiTest::spokenRussian()
{
    QFETCH(QString, shown);
    QFETCH(QString, spoken);
    QCOMPARE(ui::SpokenRussian(shown), spoken);
    // A control's caption is said the same way.
    QCOMPARE(ui::SpokenText(shown), spoken);
}

void UiTest::fewColours_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<bool>("few"); // kept in 8 bits
    QTest::addColumn<int>("error"); // the largest change of a channel, when kept so
    QTest::newRow("two colours") << Colours(1, 0, 0) << true << 0;
    QTest::newRow("256 colours") << Colours(255, 0, 0) << true << 0;
    QTest::newRow("rarer colours 4 levels off") << Colours(256, 40, 4) << true << 4;
    QTest::newRow("a rarer colour 5 levels off") << Colours(256, 1, 5) << false << 0;
    QTest::newRow("more colours than worth counting") << Colours(256, 1000, 1) << false << 0;
    QImage clear = Colours(2, 0, 0, QImage::Format_ARGB32_Premultiplied);
    clear.setPixelColor(0, 0, Qt::transparent);
    QTest::newRow("a transparent pixel") << clear << false << 0;
}

// A picture of few colours is kept in 8 bits a pixel and shows (almost) as rendered.
void UiTest::fewColours()
{
    QFETCH(QImage, image);
    QFETCH(bool, few);
    QFETCH(int, error);
    const std::optional<QImage> kept = ui::InFewColours(image);
    QCOMPARE(kept.has_value(), few);
    if (!kept)
        return;
    QCOMPARE(kept->format(), QImage::Format_Indexed8);
    QCOMPARE(kept->size(), image.size());
    QCOMPARE(LargestChannelError(*kept, image), error);
    // The commonest colour stays exact.
    QCOMPARE(kept->pixelColor(0, 0), image.pixelColor(0, 0));
}

// A hidden window keeps no image of its size; shown again it is painted whole into a new one.
void UiTest::hiddenWindowsGiveBackTheirStore()
{
    ui::FreeBackingStoresOfHiddenWindows();
    QWidget window;
    window.resize(300, 200);
    auto* inside = new QWidget(&window);
    inside->setGeometry(0, 0, 300, 200);
    ui::SetBackgroundColor(inside, ui::bgr::Yellow);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(window.backingStore()->size(), window.size());
    window.hide();
    QVERIFY(window.backingStore()->size().width() <= 1);
    // A child hidden is not a window: nothing is given back.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(window.backingStore()->size(), window.size());
    inside->hide();
    QCOMPARE(window.backingStore()->size(), window.size());
    inside->show();
    const QImage shown = window.grab().toImage();
    QCOMPARE(shown.pixelColor(150, 100), ui::ColorFromBgr(ui::bgr::Yellow));
}

// Only the controls under the cover and within its bounds go deaf, and only while it is shown.
void UiTest::coveredControlsAreDisabled()
{
    QWidget window;
    window.resize(300, 200);
    auto* under = new QPushButton(QStringLiteral("under"), &window);
    under->setGeometry(10, 10, 80, 30);
    auto* beside = new QPushButton(QStringLiteral("beside"), &window);
    beside->setGeometry(210, 10, 80, 30);
    auto* cover = new QWidget(&window);
    cover->setGeometry(0, 0, 200, 200);
    cover->hide();
    ui::DisableCoveredWhileShown(cover);
    auto* above = new QPushButton(QStringLiteral("above"), &window);
    above->setGeometry(20, 50, 80, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(under->isEnabled());
    cover->show();
    QVERIFY(!under->isEnabled());
    QVERIFY(beside->isEnabled());
    QVERIFY(above->isEnabled());
    cover->hide();
    QVERIFY(under->isEnabled());
}

QTEST_MAIN(UiTest)
#include "ui_test.moc"

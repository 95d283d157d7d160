#include "QuestionDiagrams.h"
#include "canvas/Projection.h"
#include "testsupport/Pixels.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"

#include <QTest>
#include <vector>

using quiz::DrawQuestionDiagram;
using testsupport::BgrAt;

namespace {

constexpr quint32 kGround = 15395562; // the back wall and the labels' ground

// Hands out given values and notes the bounds it was asked for.
struct ScriptedDraw
{
    explicit ScriptedDraw(std::vector<quint32> given = {})
        : values(std::move(given))
    {
    }
    std::vector<quint32> values;
    std::vector<quint32> bounds;
    quint32 operator()(quint32 bound)
    {
        bounds.push_back(bound);
        const quint32 v = values.empty() ? 0 : values.front();
        if (!values.empty())
            values.erase(values.begin());
        return v;
    }
};

// The program's generator: state := state * 134775813 + 1 mod 2^32, a draw is state * n div 2^32.
struct Lcg
{
    quint32 state = 0;
    quint32 operator()(quint32 bound)
    {
        state = state * 134775813u + 1u;
        return quint32((quint64(state) * bound) >> 32);
    }
};

ScriptedDraw SomeColors()
{
    return ScriptedDraw({ 0x123456, 0x654321 });
}

QPoint At(int x, int y, int z = 0)
{
    return canvas::Project(x, y, z);
}

bool IsRouting(int image)
{
    return image >= 135 && image <= 138;
}

// A point inside the front face of each station box, clear of the texts.
std::vector<QPoint> BoxInsides(int image)
{
    if (IsRouting(image))
        return { At(45, 100, 20), At(315, 100, 20), At(175, 100, 20) };
    return { At(45, 110, 20), At(315, 110, 20) };
}

// A point drawn in the random pen colour: a link of the routing diagram, ПСа's outline otherwise.
QPoint PenPoint(int image)
{
    return IsRouting(image) ? At(120, 40, 3) : At(10, 115, 20);
}

} // namespace

class QuestionDiagramsTest : public QObject
{
    Q_OBJECT

    canvas::Chart ChartImage;

private slots:
    void initTestCase()
    {
        ui::InstallFontSubstitutions();
        ChartImage.resize(377, 121);
        ChartImage.SetBackdrop(quiz::ChartImageBackdrop());
    }

    void labels_data();
    void labels();
    void stationNames_data();
    void stationNames();
    void colors_data();
    void colors();
    void generatorColors_data();
    void generatorColors();
    void links_data();
    void links();
    void otherIds_data();
    void otherIds();
    void newColorsEveryPresentation();
};

void QuestionDiagramsTest::labels_data()
{
    QTest::addColumn<int>("image");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("text");

    const QPoint places[6]
        = { { 93, 20 }, { 228, 20 }, { 93, 50 }, { 228, 50 }, { 20, 95 }, { 290, 95 } };
    const char* where[6] = { "upper left link", "upper right link", "lower left link",
        "lower right link", "foot of ПСа", "foot of ПСb" };
    const struct
    {
        int image;
        const char* texts[6];
    } routing[] = {
        { 135, { "SLS=0001", "SLS=0101", "SLS=0010", "SLS=0110", "OPC=1110", "DPC=0110" } },
        { 136, { "SLS=0110", "SLS=0001", "SLS=0111", "SLS=0010", "OPC=1111", "DPC=0111" } },
        { 137, { "SLS=1000", "SLS=1011", "SLS=1001", "SLS=1100", "OPC=0011", "DPC=0111" } },
        { 138, { "SLS=0010", "SLS=1010", "SLS=0011", "SLS=1011", "OPC=0110", "DPC=1110" } },
    };
    for (const auto& r : routing) {
        for (int i = 0; i < 6; ++i) {
            QTest::addRow("%d %s at the %s", r.image, r.texts[i], where[i])
                << r.image << places[i] << QString::fromLatin1(r.texts[i]);
        }
    }
    const struct
    {
        int image;
        int y;
        const char* number;
    } numbers[] = {
        { 234, 30, "1" },
        { 234, 50, "2" },
        { 234, 70, "3" },
        { 235, 30, "1" },
        { 235, 70, "2" },
        { 236, 30, "1" },
        { 236, 70, "3" },
        { 236, 50, "2" },
        { 237, 50, "1" },
    };
    for (const auto& n : numbers) {
        QTest::addRow("%d link %s numbered at y %d", n.image, n.number, n.y)
            << n.image << QPoint(190, n.y) << QString::fromLatin1(n.number);
    }
}

void QuestionDiagramsTest::labels()
{
    QFETCH(int, image);
    QFETCH(QPoint, at);
    QFETCH(QString, text);
    QVERIFY(DrawQuestionDiagram(ChartImage, image, SomeColors()));
    QCOMPARE(
        testsupport::TextMismatches(ChartImage, at.x(), at.y(), 0, text, ui::bgr::Black, kGround),
        0);
}

void QuestionDiagramsTest::stationNames_data()
{
    QTest::addColumn<int>("image");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("z");
    QTest::addColumn<QString>("name");
    const QString PSa = QStringLiteral(u"\u041F\u0421\u0430");
    const QString PSb = QStringLiteral(u"\u041F\u0421b"); // Latin b
    const QString TPS = QStringLiteral(u"T\u041F\u0421"); // Latin T
    QTest::newRow("routing ПСа") << 135 << 35 << 55 << 2 << PSa;
    QTest::newRow("routing ПСb") << 135 << 305 << 55 << 2 << PSb;
    QTest::newRow("routing TПС") << 138 << 170 << 50 << 2 << TPS;
    QTest::newRow("link set ПСа") << 234 << 38 << 60 << 1 << PSa;
    QTest::newRow("link set ПСb") << 237 << 308 << 60 << 1 << PSb;
}

void QuestionDiagramsTest::stationNames()
{
    QFETCH(int, image);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, z);
    QFETCH(QString, name);
    const ScriptedDraw colors({ 0x00102030, 0x00335577 });
    QVERIFY(DrawQuestionDiagram(ChartImage, image, colors));
    // The label font of the routing diagram is the names' font; the link set keeps one font.
    QCOMPARE(testsupport::TextMismatches(ChartImage, x, y, z, name, ui::bgr::White, 0x335577), 0);
}

void QuestionDiagramsTest::colors_data()
{
    QTest::addColumn<int>("image");
    QTest::addColumn<quint32>("pen");
    QTest::addColumn<quint32>("brush");
    QTest::addColumn<quint32>("penBound");
    QTest::addColumn<quint32>("brushBound");
    const quint32 rp = quiz::kRoutingPenBound, rb = quiz::kRoutingBrushBound;
    const quint32 lp = quiz::kLinkSetPenBound, lb = quiz::kLinkSetBrushBound;
    QTest::newRow("135, draws of 2^24 and more show their low 24 bits")
        << 135 << 0x12345678u << 0x9ABCDEF0u << rp << rb;
    QTest::newRow("138, draws below 2^24 show as drawn")
        << 138 << 0x00102030u << 0x00FEDCBAu << rp << rb;
    QTest::newRow("234, draws of 2^24 and more") << 234 << 0x25A0B0C0u << 0x1F405060u << lp << lb;
    QTest::newRow("237, draws below 2^24") << 237 << 0x00FF8000u << 0x000080FFu << lp << lb;
}

void QuestionDiagramsTest::colors()
{
    QFETCH(int, image);
    QFETCH(quint32, pen);
    QFETCH(quint32, brush);
    QFETCH(quint32, penBound);
    QFETCH(quint32, brushBound);
    ScriptedDraw draws { { pen, brush } };
    QVERIFY(DrawQuestionDiagram(ChartImage, image, std::ref(draws)));
    QCOMPARE(draws.bounds, (std::vector<quint32> { penBound, brushBound })); // pen first, two only
    for (const QPoint p : BoxInsides(image))
        QCOMPARE(BgrAt(ChartImage, p), brush & 0xFFFFFF);
    QCOMPARE(BgrAt(ChartImage, PenPoint(image)), pen & 0xFFFFFF);
}

void QuestionDiagramsTest::generatorColors_data()
{
    QTest::addColumn<int>("image");
    QTest::addColumn<quint32>("state");
    QTest::addColumn<quint32>("pen");
    QTest::addColumn<quint32>("brush");
    QTest::newRow("routing from program start: black pen, brush 0x2A32AD7 shown as 0xA32AD7")
        << 136 << 0u << 0u << 0xA32AD7u;
    QTest::newRow("routing from state 0xDEADBEEF") << 137 << 0xDEADBEEFu << 0x4AAA42u << 0xD0C308u;
    QTest::newRow("link set from program start: brush drawn below 2^24")
        << 235 << 0u << 0u << 0xFC0CB6u;
    QTest::newRow("link set from state 1") << 236 << 1u << 0x30A975u << 0x041AFEu;
}

void QuestionDiagramsTest::generatorColors()
{
    QFETCH(int, image);
    QFETCH(quint32, state);
    QFETCH(quint32, pen);
    QFETCH(quint32, brush);
    Lcg generator { state };
    QVERIFY(DrawQuestionDiagram(ChartImage, image, std::ref(generator)));
    for (const QPoint p : BoxInsides(image))
        QCOMPARE(BgrAt(ChartImage, p), brush);
    QCOMPARE(BgrAt(ChartImage, PenPoint(image)), pen);
}

void QuestionDiagramsTest::links_data()
{
    QTest::addColumn<int>("image");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<quint32>("color");
    const quint32 black = ui::bgr::Black, red = ui::bgr::Red;
    QTest::newRow("234 link 1 black") << 234 << At(200, 40, 3) << black;
    QTest::newRow("234 link 2 black") << 234 << At(200, 60, 3) << black;
    QTest::newRow("234 link 3 red") << 234 << At(200, 80, 4) << red;
    QTest::newRow("235 link 1 black") << 235 << At(200, 40, 3) << black;
    QTest::newRow("235 link 2 red") << 235 << At(200, 80, 4) << red;
    QTest::newRow("235 has no middle link") << 235 << At(200, 60, 3) << kGround;
    QTest::newRow("236 link 1 black") << 236 << At(200, 40, 3) << black;
    QTest::newRow("236 link 3 black") << 236 << At(200, 80, 3) << black;
    QTest::newRow("236 link 2 red") << 236 << At(200, 60, 4) << red;
    QTest::newRow("237 single link black") << 237 << At(200, 60, 3) << black;
    QTest::newRow("237 link reaches x 293") << 237 << At(293, 60, 3) << black;
    QTest::newRow("237 link ends before x 295") << 237 << At(295, 60, 3) << kGround;
    // A 3-pixel line at depth 3 covers rows 56 to 58; at depth 4 it would cover 55 to 57.
    QTest::newRow("237 link lies at depth 3, not 4") << 237 << QPoint(203, 58) << black;
    QTest::newRow("237 nothing above depth 3") << 237 << QPoint(203, 55) << kGround;
    QTest::newRow("237 has no upper link") << 237 << At(200, 40, 3) << kGround;
    QTest::newRow("237 has no lower link") << 237 << At(200, 80, 3) << kGround;
}

void QuestionDiagramsTest::links()
{
    QFETCH(int, image);
    QFETCH(QPoint, point);
    QFETCH(quint32, color);
    QVERIFY(DrawQuestionDiagram(ChartImage, image, SomeColors()));
    QCOMPARE(BgrAt(ChartImage, point), color);
}

void QuestionDiagramsTest::otherIds_data()
{
    QTest::addColumn<int>("image");
    for (int image : { 0, 1, 134, 139, 233, 238, 338 })
        QTest::addRow("id %d", image) << image;
}

void QuestionDiagramsTest::otherIds()
{
    QFETCH(int, image);
    ChartImage.ClearChart();
    ChartImage.SetBrushColor(ui::bgr::Green);
    ChartImage.DrawBox(100, 200, 30, 90, 0, 0);
    const QImage before = ChartImage.Picture().copy();
    ScriptedDraw draws;
    QVERIFY(!DrawQuestionDiagram(ChartImage, image, std::ref(draws)));
    QVERIFY(draws.bounds.empty());
    QCOMPARE(ChartImage.Picture(), before);
}

void QuestionDiagramsTest::newColorsEveryPresentation()
{
    Lcg generator;
    QVERIFY(DrawQuestionDiagram(ChartImage, 135, std::ref(generator)));
    const quint32 first = BgrAt(ChartImage, At(175, 100, 20));
    QVERIFY(DrawQuestionDiagram(ChartImage, 135, std::ref(generator)));
    Lcg fourDraws;
    for (int i = 0; i < 4; ++i)
        fourDraws(1);
    QCOMPARE(generator.state, fourDraws.state); // two draws per presentation
    const quint32 second = BgrAt(ChartImage, At(175, 100, 20));
    QCOMPARE(first, 0xA32AD7u);
    QCOMPARE(second, 0x06B5BBu);
    QCOMPARE(
        testsupport::TextMismatches(ChartImage, 93, 20, 0, "SLS=0001", ui::bgr::Black, kGround), 0);
}

QTEST_MAIN(QuestionDiagramsTest)
#include "QuestionDiagrams_test.moc"

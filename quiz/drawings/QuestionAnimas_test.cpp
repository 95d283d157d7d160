#include "QuestionAnimas.h"
#include "canvas/Projection.h"
#include "scenes/Exchange.h"
#include "testsupport/Pacers.h"
#include "testsupport/Pixels.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"
#include "ui/Text.h"

#include <QTest>
#include <set>

using namespace scenes::exchange;
using testsupport::BgrAt;

namespace {

constexpr quint32 kBlack = ui::bgr::Black;
constexpr quint32 kMaroon = ui::bgr::Maroon;
constexpr quint32 kBlue = ui::bgr::Blue;
constexpr quint32 kRed = ui::bgr::Red;

const QString kZNSE = ui::Text(quiz::ZNSE);
const QString kZHSE = ui::Text(quiz::ZHSE);
const QString kZpSE = ui::Text(quiz::ZpSE);

void Play(canvas::Chart& chart, int anima)
{
    quiz::DrawAnimaFrame(chart);
    QVERIFY(quiz::PlayAnimaScript(chart, anima));
}

// The column a unit's erased place leaves behind: the left outline of the erasing box on the upper
// lane, its back right edge on the lower lane.
QPoint UpperRemnant(int x)
{
    return canvas::Project(x, 55, 2);
}

QPoint LowerRemnant(int x)
{
    return canvas::Project(x + 33, 190, 4);
}

// A point of a unit's front face clear of its label.
QPoint UpperFill(int x)
{
    return canvas::Project(x + 31, 63, 2);
}

} // namespace

class QuestionAnimasTest : public QObject
{
    Q_OBJECT

    canvas::Chart ChartAnima;

private slots:
    void initTestCase()
    {
        ui::InstallFontSubstitutions();
        ChartAnima.resize(513, 217);
        ChartAnima.SetBackdrop(quiz::ChartAnimaBackdrop());
    }

    void scriptIds();
    void scripts_data();
    void scripts();
    void frameTexts_data();
    void frameTexts();
    void frameFills_data();
    void frameFills();
    void erasingColors_data();
    void erasingColors();
    void unitsGlide_data();
    void unitsGlide();
    void corruptedUnitTurnsRed();
    void finalPicture_data();
    void finalPicture();
    void clearedRows_data();
    void clearedRows();
    void otherIdsPlayNothing_data();
    void otherIdsPlayNothing();
    void replayDrawsTheSame();
    void everyPlayStaysOnTheSurface();
};

void QuestionAnimasTest::scriptIds()
{
    std::set<qint32> ids;
    for (const quiz::AnimaScript& script : quiz::AnimaScripts()) {
        QVERIFY2(ids.insert(script.anima).second, "an id has two scripts");
        QCOMPARE(quiz::FindAnimaScript(script.anima), &script);
    }
    std::set<qint32> expected;
    for (const auto& [first, last] : { std::pair { 338, 347 }, { 422, 433 }, { 438, 452 } }) {
        for (int id = first; id <= last; ++id)
            expected.insert(id);
    }
    QCOMPARE(ids, expected);
}

void QuestionAnimasTest::scripts_data()
{
    QTest::addColumn<int>("anima");
    QTest::addColumn<QString>("notation");
    QTest::addColumn<int>("unitSteps");
    // Each animation's steps in the notation of its description, and the unit steps it is given
    // for.
    const struct
    {
        int anima;
        int unitSteps;
        const char* notation;
    } table[] = {
        { 338, 1385,
            R"(row 89 "51" "1"; row 101 "50" "1"; row 113 "49" "1"; → 435 "49  1" "ЗНСЕ"; )"
            R"(← 60 "49  1" "ЗHСЕ"; clear 113; → 390 "50  1" "ЗНСЕ"; → 345 "51  1" "ЗНСЕ"; )"
            R"(← 105 "51  1" "ЗHСЕ")" },
        { 339, 1130,
            R"(row 89 "83" "1"; row 101 "82" "1"; row 113 "81" "1"; → 445 "81  1" "ЗНСЕ"; )"
            R"(→ 390 "82  1" "ЗНСЕ"; → 345 "83  1" "ЗНСЕ"; ← 90 "81  1" "ЗHСЕ")" },
        { 340, 815,
            R"(row 89 "84" "1"; row 101 "83" "1"; row 113 "82" "1"; → 405 "82  1" "ЗНСЕ"; )"
            R"(→ 360 "83  1" "ЗНСЕ"; ← 90 "82  1" "ЗHСЕ")" },
        { 341, 1442,
            R"(row 89 "43" "1"; row 101 "42" "1"; row 113 "41" "1"; ← 60 "40  1" "ЗHСЕ"; )"
            R"(→ 445 "41  1" "ЗНСЕ"; → 409 "42  1" "ЗНСЕ"; → 373 "43  1" "ЗНСЕ"; )"
            R"(← 105 "42  1" "ЗHСЕ")" },
        { 342, 1385,
            R"(row 89 "22" "1"; row 101 "21" "1"; row 113 "20" "1"; → 435 "20  1" "ЗНСЕ"; )"
            R"(← 60 "20  1" "ЗHСЕ"; clear′ 113; → 390 "21  1" "ЗНСЕ"; → 345 "22  1" "ЗНСЕ"; )"
            R"(← 105 "22  1" "ЗHСЕ")" },
        { 343, 1080,
            R"(row 113 "59" "1"; → 405 "59  1" "ЗНСЕ"; ← 60 "59  1" "ЗHСЕ"; row 77 "60" "1"; )"
            R"(→ 360 "60  1" "ЗНСЕ"; ← 105 "60  1" "ЗHСЕ")" },
        { 344, 1679,
            R"(row 89 "43" "1"; row 101 "42" "1"; row 113 "41" "1"; ← 60 "40  1" "ЗHСЕ"; )"
            R"(→ 445 "41  1" "ЗНСЕ"; → 409 "42  1" "ЗНСЕ"; → 373 "43  1" "ЗНСЕ"; )"
            R"(row 77 "44" "1"; → 337 "44  1" "ЗНСЕ"; ← 105 "44  1" "ЗHСЕ")" },
        { 345, 1177,
            R"(row 89 "82" "1"; row 101 "81" "1"; row 113 "80" "1"; ← 90 "80  1" "ЗHСЕ"; )"
            R"(clear 113; → 445 "81  1" "ЗНСЕ"; → 409 "82  1" "ЗНСЕ"; → 373 "81  1" "ЗНСЕ"; )"
            R"(row 77 "83" "1")" },
        { 346, 1385,
            R"(row 89 "13" "1"; row 101 "12" "1"; → 435 "12  1" "ЗНСЕ"; ← 60 "12  1" "ЗHСЕ"; )"
            R"(→ 390 "13  1" "ЗНСЕ"; row 77 "14" "1"; → 345 "14  1" "ЗНСЕ"; )"
            R"(← 105 "14  1" "ЗHСЕ")" },
        { 347, 1679,
            R"(row 89 "37" "1"; row 101 "36" "1"; row 113 "35" "1"; → 445 "35  1" "ЗНСЕ"; )"
            R"(← 60 "35  1" "ЗHСЕ"; → 409 "36  1" "ЗНСЕ"; → 373 "37  1" "ЗНСЕ"; )"
            R"(row 77 "38" "1"; → 337 "38  1" "ЗНСЕ"; ← 105 "38  1" "ЗHСЕ")" },
        { 422, 1045,
            R"(row 89 "12" "1"; row 77 "13" "1"; → 435 "11  1" "ЗHСЕ"; ← 90 "11  1" "ЗHСЕ"; )"
            R"(⇢ 390 "ЗНСЕ"; → 270 "13  1" "ЗНСЕ")" },
        { 423, 905, R"(row 89 "11" "1"; → 435 "11  1" "ЗHСЕ"; ← 60 "11  1" "ЗHСЕ"; ⇢ 390 "ЗНСЕ")" },
        { 424, 1150,
            R"(row 77 "14" "0"; row 89 "13" "0"; row 101 "12" "0"; → 435 "12  0" "ЗHСЕ"; )"
            R"(← 60 "12  0" "ЗHСЕ"; clear 101; ⇢ 390 "ЗНСЕ"; → 345 "14  0" "ЗНСЕ")" },
        { 425, 1080,
            R"(→ 405 "36  1" "ЗHСЕ"; ← 60 "36  1" "ЗHСЕ"; ⇢ 360 "ЗHСЕ"; ← 105 "??  ?" "ЗНСЕ")" },
        { 426, 1620,
            R"(row 113 "20" "1"; → 435 "20  1" "ЗНСЕ"; ← 45 "20  1" "ЗНСЕ"; clear 113; )"
            R"(row 101 "21" "1"; → 390 "21  1" "ЗНСЕ"; ← 90 "21  1" "ЗНСЕ"; clear 101; )"
            R"(row 89 "XX" "X"; ⇢ 345 "ЗНСЕ"; ← 135 "??  ?" "ЗНСЕ")" },
        { 427, 1620,
            R"(row 89 "15" "1"; → 435 "15  1" "ЗНСЕ"; ← 45 "15  1" "ЗНСЕ"; clear 89; )"
            R"(row 101 "16" "1"; → 390 "16  1" "ЗНСЕ"; ← 90 "16  1" "ЗНСЕ"; clear 101; )"
            R"(row 113 "17" "1"; ⇢ 345 "ЗHСЕ"; ← 135 "??  ?" "ЗНСЕ")" },
        { 428, 1325,
            R"(row 89 "22" "0"; row 101 "21" "0"; row 113 "20" "0"; → 435 "21  0" "ЗНСЕ"; )"
            R"(← 90 "21  0" "ЗНСЕ"; clear 101; clear 113; ⇢ 390 "ЗНСЕ"; row 77 "23" "0"; )"
            R"(→ 345 "23  0" "ЗНСЕ"; ← 135 "??  ?" "ЗНСЕ")" },
        { 429, 1385,
            R"(row 89 "12" "1"; → 435 "11  1" "ЗНСЕ"; ← 60 "11  1" "ЗHСЕ"; ⇢ 390 "ЗНСЕ"; )"
            R"(row 77 "13" "1"; → 345 "13  1" "ЗНСЕ"; ← 105 "??  ?" "ЗHСЕ")" },
        { 430, 1385,
            R"(row 89 "21" "1"; row 101 "20" "1"; → 435 "20  1" "ЗНСЕ"; ← 60 "20  1" "ЗНСЕ"; )"
            R"(clear 101; ⇢ 390 "ЗНСЕ"; row 77 "22" "1"; → 345 "22  1" "ЗНСЕ"; )"
            R"(← 105 "??  ?" "ЗНСЕ")" },
        { 431, 1620,
            R"(row 113 "19" "0"; → 435 "19  0" "ЗНСЕ"; ← 45 "19  0" "ЗНСЕ"; clear 113; )"
            R"(row 101 "20" "0"; → 390 "20  0" "ЗНСЕ"; ← 90 "20  0" "ЗНСЕ"; clear 101; )"
            R"(row 77 "21" "0"; ⇢ 345 "ЗНСЕ"; ← 135 "??  ?" "ЗНСЕ")" },
        { 432, 1080,
            R"(row 77 "08" "0"; → 405 "08  0" "ЗНСЕ"; ← 60 "08  0" "ЗНСЕ"; clear 77; )"
            R"(row 89 "09" "0"; ⇢ 360 "ЗHСЕ"; ← 105 "??  ?" "ЗНСЕ")" },
        { 433, 1080,
            R"(→ 405 "76  1" "ЗHСЕ"; ← 60 "76  1" "ЗHСЕ"; ⇢ 360 "ЗHСЕ"; ← 105 "??  ?" "ЗНСЕ")" },
        { 438, 555, R"(row 77 "11" "1"; → 405 "11  1" "ЗНСЕ"; ← 90 "??  ?" "ЗHСЕ")" },
        { 439, 540,
            R"(row 89 "22" "1"; row 77 "21" "1"; → 390 "21  1" "ЗНСЕ"; ← 90 "??  ?" "ЗHСЕ")" },
        { 440, 535, R"(→ 390 "36  1" "ЗпСЕ"; → 345 "??  ?" "ЗпСЕ")" },
        { 441, 885, R"(→ 445 "26  0" "ЗHСЕ"; ← 90 "26  0" "ЗНСЕ"; → 390 "??  ?" "ЗHСЕ")" },
        { 442, 1620,
            R"(row 77 "32" "1"; row 89 "33" "1"; row 101 "34" "1"; → 435 "32  1" "ЗНСЕ"; )"
            R"(← 45 "32  1" "ЗНСЕ"; clear 77; → 390 "33  1" "ЗНСЕ"; ← 90 "33  1" "ЗНСЕ"; )"
            R"(clear 89; → 345 "34  1" "ЗНСЕ"; ← 135 "34  1" "ЗНСЕ"; clear 101)" },
        { 443, 1620,
            R"(row 77 "44" "1"; row 89 "43" "1"; row 101 "42" "1"; → 435 "42  1" "ЗНСЕ"; )"
            R"(← 45 "42  1" "ЗНСЕ"; clear 101; → 390 "43  1" "ЗНСЕ"; ← 90 "43  1" "ЗНСЕ"; )"
            R"(clear 89; → 345 "44  1" "ЗНСЕ"; ← 135 "43  0" "ЗНСЕ"; clear 77)" },
        { 444, 1385,
            R"(row 89 "34" "1"; row 101 "32" "1"; row 113 "31" "1"; → 435 "32  1" "ЗНСЕ"; )"
            R"(← 60 "32  1" "ЗНСЕ"; clear 113; clear 101; → 390 "33  1" "ЗНСЕ"; )"
            R"(→ 345 "34  1" "ЗНСЕ"; ← 105 "??  ?" "ЗНСЕ")" },
        { 445, 1385,
            R"(row 77 "34" "1"; row 89 "33" "1"; row 101 "32" "1"; → 435 "32  1" "ЗНСЕ"; )"
            R"(← 60 "32  1" "ЗНСЕ"; clear 101; → 390 "33  1" "ЗНСЕ"; → 345 "34  1" "ЗНСЕ"; )"
            R"(← 105 "32  0" "ЗНСЕ")" },
        { 446, 815, R"(→ 405 "36  1" "ЗНСЕ"; ← 90 "36  1" "ЗНСЕ"; → 360 "??  ?" "ЗHСЕ")" },
        { 447, 800, R"(→ 405 "86  1" "ЗНСЕ"; ← 105 "86  0" "ЗНСЕ"; → 360 "??  ?" "ЗHСЕ")" },
        { 448, 540, R"(→ 390 "36  1" "ЗHСЕ"; ← 90 "??  ?" "ЗНСЕ")" },
        { 449, 540, R"(→ 390 "96  0" "ЗHСЕ"; ← 90 "??  ?" "ЗНСЕ")" },
        { 450, 870,
            R"(row 89 "22" "1"; row 101 "21" "1"; → 435 "21  1" "ЗНСЕ"; → 390 "22  1" "ЗНСЕ"; )"
            R"(row 101 "??" "?"; → 345 "??  ?" "ЗНСЕ")" },
        { 451, 1679,
            R"(row 77 "15" "1"; row 89 "14" "1"; row 101 "13" "1"; row 113 "12" "1"; )"
            R"(→ 445 "12  1" "ЗНСЕ"; ← 60 "12  1" "ЗHСЕ"; clear 113; → 409 "13  1" "ЗНСЕ"; )"
            R"(→ 373 "14  1" "ЗНСЕ"; → 337 "15  1" "ЗНСЕ"; ← 105 "15  1" "ЗHСЕ")" },
        { 452, 1080,
            R"(row 77 "15" "1"; row 89 "14" "1"; row 101 "13" "1"; row 113 "12" "1"; )"
            R"(→ 405 "14  1" "ЗНСЕ"; clear 101; clear 113; ← 60 "14  1" "ЗHСЕ"; clear 89; )"
            R"(→ 360 "15  1" "ЗНСЕ"; ← 105 "??  ?" "ЗHСЕ")" },
    };
    for (const auto& r : table) {
        QTest::addRow("%d: %d unit steps", r.anima, r.unitSteps)
            << r.anima << QString::fromUtf8(r.notation) << r.unitSteps;
    }
}

namespace {

QString Notation(const quiz::AnimaStep& step)
{
    const QString place = QString::number(step.place);
    const QString first = ui::Text(step.first), second = ui::Text(step.second);
    switch (step.kind) {
    case quiz::AnimaStepKind::Row:
        if (first == "    " && second == "  ")
            return "clear " + place;
        if (first == "  " && second == " ")
            return QString::fromUtf8("clear\u2032 ") + place;
        return QStringLiteral("row %1 \"%2\" \"%3\"").arg(place, first, second);
    case quiz::AnimaStepKind::Right:
        return QString::fromUtf8("\u2192 %1 \"%2\" \"%3\"").arg(place, first, second);
    case quiz::AnimaStepKind::Left:
        return QString::fromUtf8("\u2190 %1 \"%2\" \"%3\"").arg(place, first, second);
    case quiz::AnimaStepKind::Corrupted:
        return QString::fromUtf8("\u21E2 %1 \"%2\"").arg(place, second);
    }
    return {};
}

} // namespace

// The data of every script against its description, and its length with the instant pacer: one
// tick per pixel a unit moves.
void QuestionAnimasTest::scripts()
{
    QFETCH(int, anima);
    QFETCH(QString, notation);
    QFETCH(int, unitSteps);
    const quiz::AnimaScript* script = quiz::FindAnimaScript(anima);
    QVERIFY(script);
    QStringList steps;
    int fromData = 0;
    for (const quiz::AnimaStep& step : script->steps) {
        steps << Notation(step);
        if (step.kind == quiz::AnimaStepKind::Left)
            fromData += std::max(0, scenes::kLeftStart - step.place);
        else if (step.kind != quiz::AnimaStepKind::Row)
            fromData += std::max(0, step.place - scenes::kRightStart);
    }
    QCOMPARE(steps.join("; "), notation);
    QCOMPARE(fromData, unitSteps);

    canvas::ScopedPacer<canvas::InstantPacer> pacer;
    Play(ChartAnima, anima);
    QCOMPARE(pacer->Ticks(), qint64(fromData));
    QCOMPARE(pacer->Waits(), fromData); // one tick per step, nothing else waits
}

void QuestionAnimasTest::frameTexts_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("z");
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("font");
    QTest::addColumn<quint32>("brush");
    QTest::addColumn<int>("fromY");
    const QString reception = QStringLiteral("Управление приемом");
    const QString transmission = QStringLiteral("Управление передачей");
    QTest::newRow("left reception caption")
        << QPoint(48, 146) << 0 << reception << kBlack << ReceiveBlock << 0;
    QTest::newRow("left transmission caption")
        << QPoint(42, 16) << 0 << transmission << kBlack << TransmitBlock << 0;
    // Its top row lies under the edge of the reception block drawn after it.
    QTest::newRow("right transmission caption")
        << QPoint(340, 65) << 0 << transmission << kBlack << TransmitBlock << 66;
    QTest::newRow("right reception caption")
        << QPoint(350, 16) << 0 << reception << kBlack << ReceiveBlock << 0;
    QTest::newRow("left buffer name")
        << QPoint(42, 95) << 1 << QStringLiteral("БПП") << kBlack << TransmitBlock << 0;
    QTest::newRow("right buffer name")
        << QPoint(339, 115) << 1 << QStringLiteral("БПП") << kBlack << TransmitBlock << 0;
    QTest::newRow("sequence number head")
        << QPoint(77, 129) << 1 << QStringLiteral("ППН") << kBlack << TransmitBlock << 0;
    QTest::newRow("indicator head")
        << QPoint(108, 129) << 1 << QStringLiteral("ПБИ") << kBlack << TransmitBlock << 0;
    QTest::newRow("lower lane caption, maroon")
        << QPoint(420, 175) << 0 << QStringLiteral("ОПН,ОБИ") << kMaroon << TransmitBlock << 0;
    QTest::newRow("upper lane caption, maroon")
        << QPoint(45, 40) << 0 << QStringLiteral("ППН,ПБИ") << kMaroon << TransmitBlock << 0;
}

void QuestionAnimasTest::frameTexts()
{
    QFETCH(QPoint, at);
    QFETCH(int, z);
    QFETCH(QString, text);
    QFETCH(quint32, font);
    QFETCH(quint32, brush);
    QFETCH(int, fromY);
    quiz::DrawAnimaFrame(ChartAnima);
    QCOMPARE(ChartAnima.FontSize(), 7);
    QVERIFY(ChartAnima.State().fontBold);
    const QRect below(0, fromY, ChartAnima.width(), ChartAnima.height());
    QCOMPARE(
        testsupport::TextMismatches(ChartAnima, at.x(), at.y(), z, text, font, brush, below), 0);
}

void QuestionAnimasTest::frameFills_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<quint32>("color");
    using canvas::Project;
    QTest::newRow("left transmission block") << Project(40, 60, 5) << TransmitBlock;
    QTest::newRow("left reception block") << Project(170, 200, 5) << ReceiveBlock;
    QTest::newRow("right transmission block") << Project(470, 190, 5) << TransmitBlock;
    QTest::newRow("right reception block") << Project(470, 40, 5) << ReceiveBlock;
    QTest::newRow("left buffer, sequence number column") << Project(80, 118, 4) << OuterColumn;
    QTest::newRow("left buffer, indicator column") << Project(110, 118, 4) << MiddleColumn;
    QTest::newRow("left buffer, third column") << Project(150, 118, 4) << InnerColumn;
    QTest::newRow("right buffer, inner column") << Project(380, 140, 4) << InnerColumn;
    QTest::newRow("right buffer, middle column") << Project(420, 140, 4) << MiddleColumn;
    QTest::newRow("right buffer, outer column") << Project(450, 140, 4) << OuterColumn;
    QTest::newRow("upper lane, link") << QPoint(260, 55) << Link;
    QTest::newRow("lower lane, link") << QPoint(260, 190) << Link;
    QTest::newRow("left station outline") << Project(30, 100, 5) << kBlack;
}

void QuestionAnimasTest::frameFills()
{
    QFETCH(QPoint, at);
    QFETCH(quint32, color);
    quiz::DrawAnimaFrame(ChartAnima);
    QCOMPARE(BgrAt(ChartAnima, at), color);
}

void QuestionAnimasTest::erasingColors_data()
{
    QTest::addColumn<int>("lane"); // 0 upper, 1 lower, 2 corrupted on the upper lane
    QTest::addColumn<int>("x");
    QTest::addColumn<quint32>("color");
    const struct
    {
        int lane;
        int x;
        quint32 color;
        const char* what;
    } rows[] = {
        { 0, 101, TransmitBlock, "sender's block" },
        { 0, 182, TransmitBlock, "sender's block to its edge" },
        { 0, 183, kBlack, "none chosen: the unit's outline" },
        { 0, 184, kMaroon, "maroon strip" },
        { 0, 187, kMaroon, "maroon strip" },
        { 0, 188, kBlack, "none chosen: the unit's outline" },
        { 0, 189, Link, "link" },
        { 0, 332, Link, "link" },
        { 0, 333, kBlack, "none chosen: the unit's outline" },
        { 0, 334, ReceiveBlock, "receiver's block" },
        { 0, 440, ReceiveBlock, "receiver's block" },
        { 1, 339, TransmitBlock, "sender's block" },
        { 1, 299, TransmitBlock, "sender's block to its edge" },
        { 1, 298, kBlack, "none chosen: the unit's outline" },
        { 1, 297, Link, "link" },
        { 1, 154, Link, "link" },
        { 1, 153, kBlack, "none chosen: the unit's outline" },
        { 1, 152, kMaroon, "maroon strip" },
        { 1, 148, kMaroon, "maroon strip" },
        { 1, 147, ReceiveBlock, "receiver's block" },
        { 1, 50, ReceiveBlock, "receiver's block" },
        { 2, 182, TransmitBlock, "sender's block" },
        { 2, 183, kBlack, "none chosen: the unit's outline" },
        { 2, 186, kMaroon, "maroon strip" },
        { 2, 188, kBlack, "none chosen: the unit's outline" },
        { 2, 300, Link, "link, after the unit turned red" },
        { 2, 333, kBlack, "none chosen: the red unit's outline" },
        { 2, 400, ReceiveBlock, "receiver's block" },
    };
    const char* lanes[] = { "upper", "lower", "corrupted" };
    for (const auto& r : rows)
        QTest::addRow("%s lane, x %d: %s", lanes[r.lane], r.x, r.what) << r.lane << r.x << r.color;
}

void QuestionAnimasTest::erasingColors()
{
    QFETCH(int, lane);
    QFETCH(int, x);
    QFETCH(quint32, color);
    canvas::ScopedPacer<canvas::InstantPacer> pacer;
    quiz::DrawAnimaFrame(ChartAnima);
    if (lane == 0)
        quiz::MoveUnitRight(ChartAnima, 445, QStringLiteral("49  1"), kZNSE);
    else if (lane == 1)
        quiz::MoveUnitLeft(ChartAnima, 45, QStringLiteral("49  1"), kZHSE);
    else
        quiz::MoveCorruptedUnit(ChartAnima, 445, kZNSE);
    const QPoint at = lane == 1 ? LowerRemnant(x) : UpperRemnant(x);
    QCOMPARE(BgrAt(ChartAnima, at), color);
}

void QuestionAnimasTest::unitsGlide_data()
{
    QTest::addColumn<bool>("right");
    QTest::newRow("upper lane, one pixel to the right per tick") << true;
    QTest::newRow("lower lane, one pixel to the left per tick") << false;
}

void QuestionAnimasTest::unitsGlide()
{
    QFETCH(bool, right);
    const QString label = QStringLiteral("36  1");
    canvas::ScopedPacer<testsupport::WaitHookPacer> pacer;
    int off = 0, firstOff = -1;
    pacer->onWait = [&] {
        const int k = int(pacer->Ticks());
        const int x = right ? scenes::kRightStart + k : scenes::kLeftStart - k;
        // The unit's outline where it now is, the erasing colour just behind it, its label on it.
        const QPoint edge = right ? UpperRemnant(x) : canvas::Project(x + 33, 192, 2);
        const QPoint behind = right ? UpperRemnant(x - 1) : LowerRemnant(x + 1);
        const bool ok = BgrAt(ChartAnima, edge) == kBlack
            && BgrAt(ChartAnima, behind) == TransmitBlock
            && testsupport::TextMismatches(
                   ChartAnima, x + 4, right ? 48 : 183, 0, label, kBlack, Unit)
                == 0;
        if (!ok && firstOff < 0)
            firstOff = k;
        off += !ok;
    };
    quiz::DrawAnimaFrame(ChartAnima);
    if (right)
        quiz::MoveUnitRight(ChartAnima, 160, label, kZNSE);
    else
        quiz::MoveUnitLeft(ChartAnima, 300, label, kZNSE);
    QCOMPARE(pacer->Ticks(), 60 - 20 * !right);
    QVERIFY2(off == 0, qPrintable(QStringLiteral("first wrong at step %1").arg(firstOff)));
}

void QuestionAnimasTest::corruptedUnitTurnsRed()
{
    canvas::ScopedPacer<testsupport::WaitHookPacer> pacer;
    std::vector<quint32> fills;
    bool labelled127 = true, labelled128 = false;
    pacer->onWait = [&] {
        const int k = int(pacer->Ticks());
        const int x = scenes::kRightStart + k;
        fills.push_back(BgrAt(ChartAnima, UpperFill(x)));
        if (k == 127) // no label: the label's place is plain unit colour
            labelled127 = testsupport::OffColor(ChartAnima,
                              testsupport::ToDevice(ChartAnima.Picture(),
                                  QRect(canvas::Project(x + 4, 50, 2), QSize(20, 8))),
                              Unit)
                != 0;
        if (k == 128)
            labelled128 = testsupport::TextMismatches(
                              ChartAnima, x + 4, 48, 0, QStringLiteral("XX X"), kBlack, kRed)
                == 0;
    };
    quiz::DrawAnimaFrame(ChartAnima);
    quiz::MoveCorruptedUnit(ChartAnima, 390, kZNSE);
    QCOMPARE(int(fills.size()), 290);
    for (int k = 1; k <= 290; ++k)
        QCOMPARE(fills[k - 1], k < 128 ? Unit : kRed);
    QVERIFY(!labelled127);
    QVERIFY(labelled128);
}

void QuestionAnimasTest::finalPicture_data()
{
    QTest::addColumn<int>("anima");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("font");
    QTest::addColumn<quint32>("brush");
    auto row = [](const char* name, int anima, int x, int y, const QString& text, quint32 font,
                   quint32 brush) {
        QTest::addRow("%d %s", anima, name) << anima << QPoint(x, y) << text << font << brush;
    };
    auto upper = [&](int anima, int stop, const char* label, const QString& kind) {
        const QString name = QStringLiteral("upper unit at %1").arg(stop);
        row(qPrintable(name + " label"), anima, stop + 4, 48, QString::fromLatin1(label), kBlack,
            Unit);
        row(qPrintable(name + " kind, blue"), anima, stop + 5, 28, kind, kBlue, ReceiveBlock);
    };
    auto lower = [&](int anima, int stop, const char* label, const QString& kind) {
        const QString name = QStringLiteral("lower unit at %1").arg(stop);
        row(qPrintable(name + " label"), anima, stop + 4, 183, QString::fromLatin1(label), kBlack,
            Unit);
        row(qPrintable(name + " kind, blue"), anima, stop + 5, 163, kind, kBlue, ReceiveBlock);
    };
    auto corrupted = [&](int anima, int stop, const QString& kind) {
        row("corrupted unit red with XX X", anima, stop + 4, 48, QStringLiteral("XX X"), kBlack,
            kRed);
        row("corrupted unit's kind, red, 4 px in", anima, stop + 4, 28, kind, kRed, ReceiveBlock);
    };
    auto buffer
        = [&](const char* name, int anima, int y, const char* a, const char* b, quint32 font) {
              row(qPrintable(QStringLiteral("row %1 %2 number").arg(y).arg(name)), anima, 84, y,
                  QString::fromLatin1(a), font, OuterColumn);
              row(qPrintable(QStringLiteral("row %1 %2 bit").arg(y).arg(name)), anima, 115, y,
                  QString::fromLatin1(b), font, MiddleColumn);
          };

    upper(338, 435, "49  1", kZNSE);
    upper(338, 390, "50  1", kZNSE);
    upper(338, 345, "51  1", kZNSE);
    lower(338, 60, "49  1", kZHSE);
    lower(338, 105, "51  1", kZHSE);
    buffer("before any move, maroon", 338, 89, "51", "1", kMaroon);
    buffer("before any move, maroon", 338, 101, "50", "1", kMaroon);
    buffer("before any move, maroon", 343, 113, "59", "1", kMaroon);
    buffer("after an arrival, blue", 343, 77, "60", "1", kBlue);
    buffer("after an arrival, blue", 347, 77, "38", "1", kBlue);
    upper(341, 373, "43  1", kZNSE);
    lower(341, 60, "40  1", kZHSE);
    buffer("overwritten after an arrival, blue", 450, 101, "??", "?", kBlue);
    buffer("before any move, maroon", 450, 89, "22", "1", kMaroon);
    upper(450, 345, "??  ?", kZNSE);
    upper(423, 435, "11  1", kZHSE);
    corrupted(423, 390, kZNSE);
    corrupted(425, 360, kZHSE);
    lower(425, 105, "??  ?", kZNSE);
    upper(422, 270, "13  1", kZNSE);
    buffer("after a corrupted unit, red", 428, 77, "23", "0", kRed);
    buffer("after a corrupted unit, red", 429, 77, "13", "1", kRed);
    buffer("of X before the corrupted unit, blue", 426, 89, "XX", "X", kBlue);
    corrupted(426, 345, kZNSE);
    lower(426, 135, "??  ?", kZNSE);
    upper(440, 390, "36  1", kZpSE);
    upper(440, 345, "??  ?", kZpSE);
    lower(443, 135, "43  0", kZNSE);
    upper(431, 435, "19  0", kZNSE);
    lower(431, 45, "19  0", kZNSE);
    buffer("after an arrival, blue", 431, 77, "21", "0", kBlue);
    upper(451, 445, "12  1", kZNSE);
    buffer("before any move, maroon", 451, 101, "13", "1", kMaroon);
}

void QuestionAnimasTest::finalPicture()
{
    QFETCH(int, anima);
    QFETCH(QPoint, at);
    QFETCH(QString, text);
    QFETCH(quint32, font);
    QFETCH(quint32, brush);
    canvas::ScopedPacer<canvas::InstantPacer> pacer;
    Play(ChartAnima, anima);
    QCOMPARE(testsupport::TextMismatches(ChartAnima, at.x(), at.y(), 0, text, font, brush), 0);
}

void QuestionAnimasTest::clearedRows_data()
{
    QTest::addColumn<int>("anima");
    QTest::addColumn<int>("y");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("shortBlanks");
    QTest::newRow("345 clear 113 after \"80\" \"1\"") << 345 << 113 << "80"
                                                      << "1" << false;
    QTest::newRow("442 clear 77, 89 and 101: the last") << 442 << 101 << "34"
                                                        << "1" << false;
    QTest::newRow("338 clear 113 after \"49\" \"1\" is acknowledged") << 338 << 113 << "49"
                                                                      << "1" << false;
    QTest::newRow("451 clear 113 after \"12\" \"1\" is acknowledged") << 451 << 113 << "12"
                                                                      << "1" << false;
    QTest::newRow("452 clear 89 after \"14\" \"1\"") << 452 << 89 << "14"
                                                     << "1" << false;
    QTest::newRow("432 clear 77 after \"08\" \"0\"") << 432 << 77 << "08"
                                                     << "0" << false;
    // Two spaces and one are narrower than the texts: they cover only their own width.
    QTest::newRow("342 clear' 113 after \"20\" \"1\"") << 342 << 113 << "  "
                                                       << " " << true;
}

// Blank texts overwrite a row with the column colours, as far as they reach.
void QuestionAnimasTest::clearedRows()
{
    QFETCH(int, anima);
    QFETCH(int, y);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, shortBlanks);
    canvas::ScopedPacer<canvas::InstantPacer> pacer;
    Play(ChartAnima, anima);
    if (shortBlanks) {
        QCOMPARE(testsupport::TextMismatches(ChartAnima, 84, y, 0, a, kBlack, OuterColumn), 0);
        QCOMPARE(testsupport::TextMismatches(ChartAnima, 115, y, 0, b, kBlack, MiddleColumn), 0);
        return;
    }
    const QRect number = testsupport::DrawAlone(ChartAnima, 84, y, 0, a, kBlack, OuterColumn).rect;
    const QRect bit = testsupport::DrawAlone(ChartAnima, 115, y, 0, b, kBlack, MiddleColumn).rect;
    QCOMPARE(testsupport::OffColor(ChartAnima, number, OuterColumn), 0);
    QCOMPARE(testsupport::OffColor(ChartAnima, bit, MiddleColumn), 0);
}

void QuestionAnimasTest::otherIdsPlayNothing_data()
{
    QTest::addColumn<int>("anima");
    for (int anima : { 0, 337, 348, 421, 434, 437, 453, 135 })
        QTest::addRow("id %d", anima) << anima;
}

void QuestionAnimasTest::otherIdsPlayNothing()
{
    QFETCH(int, anima);
    canvas::ScopedPacer<canvas::InstantPacer> pacer;
    quiz::DrawAnimaFrame(ChartAnima);
    const QImage frame = ChartAnima.Picture().copy();
    QVERIFY(!quiz::PlayAnimaScript(ChartAnima, anima));
    QCOMPARE(pacer->Ticks(), 0);
    QCOMPARE(ChartAnima.Picture(), frame);
}

// Every play starts from the frame: what an earlier play left in the drawing state does not show.
void QuestionAnimasTest::replayDrawsTheSame()
{
    canvas::ScopedPacer<canvas::InstantPacer> pacer;
    canvas::Chart fresh;
    fresh.resize(ChartAnima.size());
    fresh.SetBackdrop(quiz::ChartAnimaBackdrop());
    Play(fresh, 338);
    Play(ChartAnima, 426); // ends in red, with a red unit's colours
    Play(ChartAnima, 338);
    QCOMPARE(ChartAnima.Picture(), fresh.Picture());
}

void QuestionAnimasTest::everyPlayStaysOnTheSurface()
{
    canvas::ScopedPacer<canvas::InstantPacer> pacer;
    canvas::Chart large;
    large.resize(600, 300);
    large.SetBackdrop(quiz::ChartAnimaBackdrop());
    const QImage blank = large.Picture().copy();
    QRegion outside(testsupport::ToDevice(blank, QRect(0, 0, 600, 300)));
    outside -= testsupport::ToDevice(blank, QRect(0, 0, 513, 217));
    for (const quiz::AnimaScript& script : quiz::AnimaScripts()) {
        Play(large, script.anima);
        const int touched = testsupport::DifferentPixels(large.Picture(), blank, outside);
        QVERIFY2(touched == 0, qPrintable(QStringLiteral("%1 drew outside").arg(script.anima)));
    }
}

QTEST_MAIN(QuestionAnimasTest)
#include "QuestionAnimas_test.moc"

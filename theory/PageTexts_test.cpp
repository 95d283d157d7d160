// The texts of the pages: the lines that are easy to get wrong, the line counts, and that every
// line, title, heading, button and static text fits its box at the initial window size.

#include "PagesWindow_test.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

using namespace theory;
using namespace theory::testing;

namespace {

QString Blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

// The first differing position, for a readable failure.
QString Difference(const QString& actual, const QString& expected)
{
    const qsizetype n = std::min(actual.size(), expected.size());
    qsizetype i = 0;
    while (i < n && actual[i] == expected[i])
        ++i;
    const auto code = [](const QString& s, qsizetype i) {
        return i < s.size() ? QStringLiteral("U+%1").arg(s[i].unicode(), 4, 16, QLatin1Char('0'))
                            : QStringLiteral("end");
    };
    return QStringLiteral("at %1: %2 instead of %3 (lengths %4, %5)")
        .arg(i)
        .arg(code(actual, i), code(expected, i))
        .arg(actual.size())
        .arg(expected.size());
}

} // namespace

class PageTextsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { ui::ApplyProgramLook(); }

    void trickyLines_data();
    void trickyLines();
    void mendedLines_data();
    void mendedLines();
    void lineCounts_data();
    void lineCounts();
    void everyLineFitsItsBlock();
    void captionsFitTheirBoxes();
};

void PageTextsTest::trickyLines_data()
{
    QTest::addColumn<int>("lab");
    QTest::addColumn<QString>("block");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");

    const QString cyrO = QStringLiteral("\u041E"), cyrR = QStringLiteral("\u0420"),
                  cyrS = QStringLiteral("\u0421"), cyrV = QStringLiteral("\u0412"),
                  cyrN = QStringLiteral("\u041D");
    QTest::newRow("ОРС is Cyrillic")
        << 1 << "Memo7" << 9
        << QStringLiteral("•    код исходящего пункта (Origination Point Code - ") + cyrO + cyrR
            + cyrS + QStringLiteral(");");
    QTest::newRow("DС is a Latin D and a Cyrillic С")
        << 1 << "Memo6" << 12 << QStringLiteral("D") + cyrS;
    QTest::newRow("биты С is Cyrillic, D Latin")
        << 1 << "Memo6" << 10
        << QStringLiteral(
               "     Поле подслужбы SSF (4 старших бита SIO) содержит индикатор сети (биты ")
            + cyrS + QStringLiteral(" и D) и два ");
    QTest::newRow("a line of five blanks") << 1 << "Memo6" << 9 << Blanks(5);
    QTest::newRow("\"ABC\" in quotes with a trailing blank")
        << 1 << "Memo4" << 4
        << QStringLiteral("байта, но сейчас используется только 3 бита \"ABC\". ");
    QTest::newRow("inner quotes kept whole")
        << 1 << "Memo11" << 7
        << QStringLiteral(
               "0100 - \"передача запрещена\", \"передача разрешена\", \"передача ограничена\"");
    QTest::newRow("Н0 with a Cyrillic Н and a trailing blank")
        << 1 << "Memo11" << 1
        << QStringLiteral("     Здесь ") + cyrN + QStringLiteral("0 и ") + cyrN
            + QStringLiteral(
                "1 - коды заголовков, которые определяют, какое передается сообщение. ");
    QTest::newRow("the misspelt собщение stays")
        << 1 << "Memo11" << 4
        << QStringLiteral(
               "0001 - собщение перехода на резерв и восстановление работы по исходному звену");
    QTest::newRow("two blanks inside Использу  ется")
        << 1 << "Memo3" << 25
        << QStringLiteral("- индикатор сети NI (поле подвида службы (subservice field - SSF)). "
                          "Использу  ется для ");
    QTest::newRow("bullet and five blanks")
        << 1 << "Memo1" << 4
        << QStringLiteral("•     значащая сигнальная единица (Message Signal Unit - MSU);");
    QTest::newRow("канала.Здесь перелается without a blank")
        << 1 << "Memo9" << 1
        << QStringLiteral("     CIC - код идентификатора канала.Здесь перелается номер "
                          "разговорного канала, для ");
    QTest::newRow("leading tab")
        << 2 << "Memo12" << 1
        << QStringLiteral(
               "\tНа втором уровне определены функции и процедуры управления передачей ");
    QTest::newRow("empty line before a heading") << 2 << "Memo13" << 7 << QString();
    QTest::newRow("a line of one blank") << 2 << "Memo13" << 69 << Blanks(1);
    QTest::newRow("a line opening with a quote")
        << 2 << "Memo13" << 64 << QStringLiteral("\"Не работает\".");
    QTest::newRow("SP B with a Latin B")
        << 2 << "Memo13" << 151
        << QStringLiteral("работе величина этого порога лежит в пределах  32...64) и SP B высылает "
                          "LSSU типа SIOS.");
    QTest::newRow("станция В with a Cyrillic В")
        << 2 << "Memo13" << 54
        << QStringLiteral(
               "сигнализации (блокируется посылка MSU на 2-й уровень). Телефонная станция ")
            + cyrV;
    QTest::newRow("№ sign")
        << 2 << "Memo13" << 40
        << QStringLiteral(
               "В ОКС №7 применяются два типа мониторов интенсивности ошибок звена сигнализации.");
    // Exponents as superscript digits: U+00B9, U+00B2, U+2075, U+2076, U+2079.
    QTest::newRow("check period 2^16 or 2^12 octets")
        << 2 << "Memo13" << 97
        << QStringLiteral("4.  Т4 - Таймер периода проверки = 2\u00B9\u2076 или 2\u00B9\u00B2 "
                          "времени передачи байтов;");
    QTest::newRow("proving 2^16 octets or 2^19 bits")
        << 2 << "Memo13" << 133
        << QStringLiteral("передачи 2\u00B9\u2076 байт или 2\u00B9\u2079 =520 000 бит по звену "
                          "ОКС №7 со скоростью 64 кбит/с)");
    QTest::newRow("emergency proving 2^12 octets or 2^15 bits")
        << 2 << "Memo13" << 141
        << QStringLiteral("контрольным временем Тиа=0.5 сек, что соответствует времени передачи "
                          "2\u00B9\u00B2 байт или 2\u00B9\u2075");
    QTest::newRow("57 blanks under the heading") << 3 << "Memo15" << 10 << Blanks(57);
    QTest::newRow("the plus over ОПН=ППН")
        << 3 << "Memo15" << 22 << Blanks(47) + QStringLiteral("+");
    QTest::newRow("ОПН=ППН indented")
        << 3 << "Memo15" << 23 << Blanks(29) + QStringLiteral("ОПН=ППН");
    QTest::newRow("four blanks only") << 3 << "Memo15" << 24 << Blanks(4);
    QTest::newRow("two trailing blanks")
        << 4 << "Memo16" << 14
        << QStringLiteral("      Каждой СЕ присваивается свой ППН (0..127), у каждой СЕ ППН на 1 "
                          "больше, чем у  ");
    QTest::newRow("the bar over ОБИ=ПБИ")
        << 4 << "Memo16" << 30 << Blanks(46) + QStringLiteral("____");
    QTest::newRow("ОПН=ППН with a trailing blank")
        << 4 << "Memo16" << 29 << Blanks(36) + QStringLiteral("ОПН=ППН ");
    QTest::newRow("the plus after единицы.")
        << 4 << "Memo16" << 22
        << Blanks(6) + QStringLiteral("единицы.") + Blanks(31) + QStringLiteral("+");
}

void PageTextsTest::trickyLines()
{
    QFETCH(int, lab);
    QFETCH(QString, block);
    QFETCH(int, line);
    QFETCH(QString, text);
    PagesWindow window;
    const QStringList lines = window.Block(lab, block.toLatin1())->Lines();
    QVERIFY(line <= lines.size());
    const QString actual = lines[line - 1];
    QVERIFY2(actual == text, qPrintable(Difference(actual, text)));
}

// The lines mended because they taught a wrong fact: what each holds now, in the compact and the
// large layout, on one line of its block (a wrapped line would push the headings off their empty
// lines), and the wrong text that the block may no longer hold anywhere.
void PageTextsTest::mendedLines_data()
{
    QTest::addColumn<int>("lab");
    QTest::addColumn<QString>("block");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("wrong");
    QTest::addColumn<bool>("large");
    const struct
    {
        const char* name;
        int lab;
        const char* block;
        int line;
        const char* text;
        const char* wrong;
    } kLines[] = {
        { "an MSU has LI 3 to 63", 1, "Memo3", 18,
            "LI >2, если это значащая сигнальная единица MSU. Теоретически значение LI от 3-х до "
            "63-х, ",
            "от 2-х до 63-х" },
        { "a unit with a check error is discarded whole", 2, "Memo13", 33,
            "искаженной SU и она не направляется в УИ: она стирается целиком,", "точнее" },
        { "none of its fields is used", 2, "Memo13", 34,
            "и ее поля не используются. Об обнаруженной ошибке сообщается блоку контроля за",
            "только поля FSN, BSN и BIB" },
        { "N1 counts message signal units", 2, "Memo13", 107,
            "4.  N1 - Максимальное число ЗНСЕ, доступных для повторной передачи",
            "временных интервалов" },
        // Superscript minus and digits: U+207B, U+2076, U+2075; the dot is U+00B7.
        { "normal proving tests an error rate of 8e-6", 2, "Memo13", 135,
            "попытка оттестировать звено с вероятностью ошибки Рош=8\u00B710\u207B\u2076 .",
            "10-6" },
        { "emergency proving: one error in 2^15 bits is 3e-5", 2, "Memo13", 143,
            "оттестировать звено с вероятностью ошибки Рош=3\u00B710\u207B\u2075 .", "10-4" },
        { "a FISU repeats the FSN of the last MSU sent", 4, "Memo16", 41,
            "Все незначащие СЕ имеют ППН=ППН последней переданной ЗНСЕ.",
            "переданной и подтвержденной" },
    };
    for (const bool large : { false, true }) {
        for (const auto& l : kLines) {
            QTest::addRow("%s %s line %d: %s", large ? "large" : "compact", l.block, l.line, l.name)
                << l.lab << l.block << l.line << QString::fromUtf8(l.text)
                << QString::fromUtf8(l.wrong) << large;
        }
    }
}

void PageTextsTest::mendedLines()
{
    QFETCH(int, lab);
    QFETCH(QString, block);
    QFETCH(int, line);
    QFETCH(QString, text);
    QFETCH(QString, wrong);
    QFETCH(bool, large);
    PagesWindow window;
    window.ShowLab(lab);
    if (large) // at the initial size every page is compact
        window.SetReferenceWidth(lab, 900);
    TextBlock* memo = window.Block(lab, block.toLatin1());
    QCOMPARE(memo->FontSize() > 9, large);
    const QStringList lines = memo->Lines();
    QVERIFY(line <= lines.size());
    const QString actual = lines[line - 1];
    QVERIFY2(actual == text, qPrintable(Difference(actual, text)));
    QVERIFY2(!lines.join(QLatin1Char('\n')).contains(wrong), qPrintable(wrong));
    const QTextBlock shown = memo->document()->findBlockByNumber(line - 1);
    QCOMPARE(shown.text(), text);
    QCOMPARE(shown.layout()->lineCount(), 1);
}

void PageTextsTest::lineCounts_data()
{
    QTest::addColumn<int>("lab");
    QTest::addColumn<QString>("block");
    QTest::addColumn<int>("count");
    const struct
    {
        int lab;
        const char* block;
        int count;
    } kCounts[] = { { 1, "Memo1", 8 }, { 1, "Memo2", 2 }, { 1, "Memo3", 27 }, { 1, "Memo4", 4 },
        { 1, "Memo5", 7 }, { 1, "Memo6", 16 }, { 1, "Memo7", 10 }, { 1, "Memo8", 4 },
        { 1, "Memo9", 4 }, { 1, "Memo10", 4 }, { 1, "Memo11", 14 }, { 2, "Memo12", 16 },
        { 2, "Memo13", 162 }, { 3, "Memo15", 33 }, { 4, "Memo16", 49 } };
    for (const auto& c : kCounts)
        QTest::newRow(c.block) << c.lab << c.block << c.count;
}

void PageTextsTest::lineCounts()
{
    QFETCH(int, lab);
    QFETCH(QString, block);
    QFETCH(int, count);
    PagesWindow window;
    QCOMPARE(window.Block(lab, block.toLatin1())->Lines().size(), count);
}

// The headings and surfaces stand on the line grid, so no line may wrap at the initial size: each
// line is measured with the block's font and tab stops against the width the block gives it, and
// the block's own layout must hold it on one line.
void PageTextsTest::everyLineFitsItsBlock()
{
    PagesWindow window;
    QStringList tooWide;
    int measured = 0;
    for (int lab = 1; lab <= 4; ++lab) {
        window.ShowLab(lab);
        for (const ControlDesign& c : window.Design(lab).controls) {
            if (c.kind != Kind::TextBlock)
                continue;
            TextBlock* block = window.Block(lab, c.name);
            QCOMPARE(block->width(), c.bounds.width());
            const QFontMetrics metrics(block->font());
            int n = 0;
            for (QTextBlock b = block->document()->begin(); b.isValid(); b = b.next(), ++n) {
                const int width
                    = metrics
                          .size(Qt::TextExpandTabs | Qt::TextSingleLine, b.text(), block->TabStop())
                          .width();
                ++measured;
                if (width > block->TextWidth() || b.layout()->lineCount() != 1)
                    tooWide << QStringLiteral("%1 line %2: %3 of %4 px")
                                   .arg(QLatin1String(c.name))
                                   .arg(n + 1)
                                   .arg(width)
                                   .arg(block->TextWidth());
            }
        }
    }
    QCOMPARE(measured, 8 + 2 + 27 + 4 + 7 + 16 + 10 + 4 + 4 + 4 + 14 + 16 + 162 + 33 + 49);
    QVERIFY2(tooWide.isEmpty(), qPrintable(tooWide.join(QLatin1Char('\n'))));
}

void PageTextsTest::captionsFitTheirBoxes()
{
    PagesWindow window;
    QStringList cut;
    for (int lab = 1; lab <= 4; ++lab) {
        for (const ControlDesign& c : window.Design(lab).controls) {
            QWidget* w = window.Control(lab, c.name);
            const QFontMetrics metrics(w->font());
            const QString text = QString::fromUtf16(c.text.data(), qsizetype(c.text.size()));
            QSize need;
            QSize room = w->size();
            switch (c.kind) {
            case Kind::Title:
                need = metrics
                           .boundingRect(QRect(0, 0, room.width(), 10000),
                               Qt::AlignHCenter | (c.wordWrap ? Qt::TextWordWrap : 0), text)
                           .size();
                break;
            case Kind::StaticText:
                need = metrics.size(Qt::TextSingleLine, text);
                break;
            case Kind::Heading: {
                // A line edit keeps a margin of 2 px at each side and 1 px above and below.
                need = metrics.size(Qt::TextSingleLine, text);
                room -= QSize(4, 2);
                break;
            }
            case Kind::Button:
                need = metrics.size(Qt::TextSingleLine, text) + QSize(6, 0);
                break;
            default:
                continue;
            }
            if (need.width() > room.width() || need.height() > room.height())
                cut << QStringLiteral("%1: needs %2 x %3, has %4 x %5")
                           .arg(QLatin1String(c.name))
                           .arg(need.width())
                           .arg(need.height())
                           .arg(room.width())
                           .arg(room.height());
        }
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

QTEST_MAIN(PageTextsTest)
#include "PageTexts_test.moc"

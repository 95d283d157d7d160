#include "app/Ozenka_SU.h"
#include "app/ResultKeeper.h"
#include "app/ResultSlip.h"
#include "app/Session.h"
#include "quiz/TestRun.h"
#include "quiz/TestState.h"
#include "results/SampleRecords.h"
#include "ui/Fonts.h"

#include <QApplication>
#include <QBuffer>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QToolTip>

namespace {

results::Record Sample()
{
    results::Record r = results::SampleRecord(QStringLiteral("ИВАНОВ-ПЕТРОВ"),
        QStringLiteral("ИС-21"), 3, { 0, 1, 2 }, { true, true, false },
        QDateTime(QDate(2026, 12, 21), QTime(9, 5), QTimeZone(3 * 3600)));
    r.labTitle = QStringLiteral("Метод превентивного циклического повторения");
    r.shownTime = QStringLiteral("4:7");
    return r;
}

// Whether any pixel of the row band [top, bottom) between left and right is dark.
bool Ink(const QImage& image, int left, int right, int top, int bottom)
{
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

} // namespace

class ResultSlipTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void lines();
    void painted();
    void onePagePdf();
    void longSurname_data();
    void longSurname();
    void fileName_data();
    void fileName();
    void ctrlP();
};

void ResultSlipTest::initTestCase()
{
    ui::InstallFontSubstitutions();
}

void ResultSlipTest::lines()
{
    const QList<QPair<QString, QString>> lines = SlipLines(Sample());
    const QList<QPair<QString, QString>> expected {
        { "Работа", "3. Метод превентивного циклического повторения" },
        { "Студент", "ИВАНОВ-ПЕТРОВ" },
        { "Группа", "ИС-21" },
        { "Верных ответов", "2 из 3" },
        { "За время", "4:7" },
        { "Оценка", "3" },
        { "Дата", "21.12.2026 09:05" },
        { "Компьютер", "lab-pc-07" },
    };
    QCOMPARE(lines, expected);
}

void ResultSlipTest::painted()
{
    // A page of A4 proportions at 96 dpi: the unit of the layout is 1/40 of the width.
    QImage page(794, 1123, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    PaintSlip(painter, page.rect(), Sample());
    painter.end();
    const double unit = 794 / 40.0;
    QVERIFY2(Ink(page, int(unit * 2), 500, int(unit * 2), int(unit * 4.5)), "the title");
    // Each line: its caption on the left and its value from 12 units in.
    for (int i = 0; i < int(SlipLines(Sample()).size()); ++i) {
        const int top = int(unit * (7.5 + 2 * i));
        const int bottom = int(top + unit * 1.8);
        QVERIFY2(
            Ink(page, int(unit * 2), int(unit * 11), top, bottom), qPrintable(QString::number(i)));
        QVERIFY2(Ink(page, int(unit * 12), 780, top, bottom), qPrintable(QString::number(i)));
    }
    // All of it in the top part of the page.
    QVERIFY(!Ink(page, 0, page.width(), page.height() / 2, page.height()));
}

void ResultSlipTest::onePagePdf()
{
    QBuffer pdf;
    QVERIFY(pdf.open(QIODevice::WriteOnly));
    {
        QPdfWriter writer(&pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QVERIFY(PrintSlipOn(writer, Sample()));
    }
    const QByteArray bytes = pdf.data();
    QVERIFY(bytes.startsWith("%PDF-"));
    QCOMPARE(
        bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "),
        1);
}

void ResultSlipTest::longSurname_data()
{
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("group");
    QTest::newRow("60 characters, a double surname")
        << "ВОСКРЕСЕНСКИЙ-КОНСТАНТИНОПОЛЬСКИЙ-ПРЕОБРАЖЕНСКИЙ-ЩЕГЛОВИТОВ"
        << "ИС-21";
    QTest::newRow("60 of the widest letter") << QString(60, u'Ш') << "ИС-21";
    QTest::newRow("120 characters") << QString(120, u'Ж') << "ИС-21";
    QTest::newRow("a long group too") << QString(60, u'Ю') << QString(60, u'Щ');
    QTest::newRow("the longest the registration takes, of the widest letters")
        << QString(kLongestSurname, u'Ш') << QString(kLongestGroup, u'Щ');
}

// A long surname is shrunk, or wrapped, to the right margin: the page's ink stays inside it,
// and the PDF's text holds the whole name (read back by poppler's pdftotext).
void ResultSlipTest::longSurname()
{
    QFETCH(QString, surname);
    QFETCH(QString, group);
    results::Record r = Sample();
    r.surname = surname;
    r.group = group;

    QImage page(794, 1123, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    PaintSlip(painter, page.rect(), r);
    painter.end();
    const int margin = int(794 - 794 / 40.0 * 2);
    QVERIFY(Ink(page, 794 / 3, margin, 0, page.height() / 2));
    QVERIFY2(!Ink(page, margin + 1, page.width(), 0, page.height()), "ink past the right margin");

    QTemporaryDir dir;
    const QString pdf = dir.filePath("slip.pdf");
    {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QVERIFY(PrintSlipOn(writer, r));
    }
    QVERIFY2(QByteArray(OKS7_PDFTOTEXT).size() > 0, "pdftotext (poppler-utils) is not installed");
    QProcess pdftotext;
    // In the page's layout, so that a line ending in a hyphen keeps it.
    pdftotext.start(QStringLiteral(OKS7_PDFTOTEXT), { "-layout", pdf, "-" });
    QVERIFY(pdftotext.waitForFinished(30000));
    QCOMPARE(pdftotext.exitCode(), 0);
    // The names hold no blanks: a wrapped one reads whole once the lines are joined.
    const QString text
        = QString::fromUtf8(pdftotext.readAllStandardOutput()).remove(QRegularExpression("\\s+"));
    // Every line of the slip, whole and in its place after its caption.
    for (const auto& [name, value] : SlipLines(r)) {
        const QString line
            = QString(name + u':' + value).remove(QRegularExpression(QStringLiteral("\\s+")));
        QVERIFY2(text.contains(line), qPrintable(line));
    }
}

// The PDF file the print dialog suggests: each student's slip a name of its own, safe on any file
// system and whole after Qt's dialog has taken off what it reads as an extension.
void ResultSlipTest::fileName_data()
{
    QTest::addColumn<QString>("surname");
    QTest::addColumn<int>("lab");
    QTest::addColumn<QString>("name");
    QTest::newRow("a surname") << "ИВАНОВ" << 2 << "Результат ОКС7 лаб2 ИВАНОВ 2027-01-05 1012";
    QTest::newRow("a double surname keeps its hyphen")
        << "ИВАНОВ-ПЕТРОВ" << 3 << "Результат ОКС7 лаб3 ИВАНОВ-ПЕТРОВ 2027-01-05 1012";
    QTest::newRow("initials: no dots")
        << "ПЕТРОВ И.А." << 1 << "Результат ОКС7 лаб1 ПЕТРОВ И А 2027-01-05 1012";
    QTest::newRow("a slash is no folder")
        << "../../ВЗЛОМ/" << 4 << "Результат ОКС7 лаб4 ВЗЛОМ 2027-01-05 1012";
    QTest::newRow("control characters and a file system's reserved ones")
        << "А\nБ\x1b[8m*?:<>|\"\\В" << 2 << "Результат ОКС7 лаб2 А Б 8m В 2027-01-05 1012";
    QTest::newRow("nothing left of the surname")
        << "..." << 2 << "Результат ОКС7 лаб2 2027-01-05 1012";
    QTest::newRow("a very long surname is cut") << QString(
        120, u'Ж') << 2 << "Результат ОКС7 лаб2 " + QString(60, u'Ж') + " 2027-01-05 1012";
}

void ResultSlipTest::fileName()
{
    QFETCH(QString, surname);
    QFETCH(int, lab);
    QFETCH(QString, name);
    results::Record r = Sample();
    r.surname = surname;
    r.lab = lab;
    r.finished = QDateTime(QDate(2027, 1, 5), QTime(10, 12, 41), QTimeZone(3 * 3600));
    const QString file = SlipFileName(r);
    QCOMPARE(file, name);
    // One more minute, another file.
    r.finished = r.finished.addSecs(60);
    QVERIFY(SlipFileName(r) != file);
}

void ResultSlipTest::ctrlP()
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_DIRS", config.path().toUtf8());
    qunsetenv("OKS7_RESULTS_DIR");
    keeper::Reset();
    TFormOzenka window;
    FormOzenka = &window;
    Session session;
    session.WireResult(window);
    std::optional<results::Record> printed;
    int calls = 0;
    SlipPrinterInUse() = [&](QWidget* parent, const results::Record& r) {
        QCOMPARE(parent, &window);
        printed = r;
        ++calls;
    };
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Before any run has ended there is no result to print, and no tip says there is.
    QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(calls, 0);
    QCOMPARE(window.toolTip(), QString());

    Run().KolVerno = 21;
    Run().KolNeverno = 9;
    keeper::SaveFinishedRun(nullptr);
    // Opened again, the window tells how to print over any of its labels.
    window.hide();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(window.toolTip().contains("Ctrl+P"));
    QLabel* grade = window.LabelResult;
    QHelpEvent tip(
        QEvent::ToolTip, grade->rect().center(), grade->mapToGlobal(grade->rect().center()));
    QApplication::sendEvent(grade, &tip);
    QTRY_COMPARE(QToolTip::text(), SlipHint());
    QToolTip::hideText();
    QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(calls, 1);
    QVERIFY(printed);
    QCOMPARE(printed->right, 21);
    QCOMPARE(printed->grade, "3");
    QCOMPARE(*printed, *keeper::LastRecord());
    // Nothing else in the window answers the key.
    QTest::keyClick(&window, Qt::Key_P);
    QCOMPARE(calls, 1);

    SlipPrinterInUse() = {};
    FormOzenka = nullptr;
    qunsetenv("XDG_CONFIG_DIRS");
}

QTEST_MAIN(ResultSlipTest)
#include "ResultSlip_test.moc"

#include "Oks7Process.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>

// The command line of the real program, run from a shell with no display at all: help, version
// and every wrong command line answered before any window or display is looked for.
namespace {

using oks7test::Oks7;
using oks7test::Run;

const QStringList kUsage { "Использование:", "  oks7 [параметры Qt]",
    "  oks7 --stand [параметры Qt]",
    "  oks7 --results DIR [--csv | --xlsx FILE] [--questions] [--lab N] [--group G]",
    "  oks7 --export-moodle-xml DIR", "  oks7 --export-gift DIR", "  oks7 --export-pcap DIR",
    "  oks7 --link-sim SCENARIO [--trace FILE] [--pcap FILE] [--seed N]",
    "  oks7 --link-wire SCENARIO [--trace FILE]", "  oks7 --help | --version" };

} // namespace

class TeacherCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void answers_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("shows"); // each in the standard output, in this order
        const QStringList everyMode { "Использование:", "--results DIR", "--csv", "--xlsx FILE",
            "--questions", "--lab N", "(1, 2, 3 или 4)", "--group G", "--export-moodle-xml DIR",
            "--export-gift DIR", "--export-pcap DIR", "--link-sim SCENARIO", "--trace FILE",
            "--pcap FILE", "--seed N", "--link-wire SCENARIO", "-h, --help", "-v, --version",
            "Коды выхода" };
        QTest::newRow("--help") << QStringList { "--help" } << everyMode;
        QTest::newRow("-h") << QStringList { "-h" } << everyMode;
        QTest::newRow("help among Qt's options")
            << QStringList { "-platform", "xcb", "--help" } << everyMode;
        QTest::newRow("the results mode's help")
            << QStringList { "--results", "--help" }
            << QStringList { "Использование:\n  oks7 --results DIR", "--csv", "--xlsx FILE",
                   "--questions", "--lab N", "--group G" };
        QTest::newRow("help after the folder") << QStringList { "--results", ".",
            "-h" } << QStringList { "Использование:\n  oks7 --results DIR", "--group G" };
        QTest::newRow("the Moodle export's help")
            << QStringList { "--export-moodle-xml", "--help" }
            << QStringList { "Использование:\n  oks7 --export-moodle-xml DIR", "Moodle XML" };
        QTest::newRow("the GIFT export's help") << QStringList { "--export-gift", "x",
            "--help" } << QStringList { "Использование:\n  oks7 --export-gift DIR", "GIFT" };
        QTest::newRow("the capture export's help") << QStringList { "--export-pcap",
            "--help" } << QStringList { "Использование:\n  oks7 --export-pcap DIR", "pcapng" };
        QTest::newRow("--version")
            << QStringList { "--version" } << QStringList { "oks7 " OKS7_VERSION "\n" };
        QTest::newRow("-v") << QStringList { "-v" } << QStringList { "oks7 " OKS7_VERSION "\n" };
    }
    void answers()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, shows);
        const Run run = Oks7(arguments);
        QCOMPARE(run.status, 0);
        QCOMPARE(run.err, QString());
        qsizetype at = 0;
        for (const QString& s : shows) {
            at = run.out.indexOf(s, at);
            QVERIFY2(at >= 0, qPrintable(s + "\n---\n" + run.out));
        }
        if (arguments.contains("--version") || arguments.contains("-v"))
            QCOMPARE(run.out, shows.first());
        // A mode's help is that mode's only.
        if (arguments.size() > 1 && arguments[0].startsWith("--"))
            QVERIFY2(!run.out.contains("--export-gift DIR") || arguments[0] == "--export-gift",
                qPrintable(run.out));
    }

    // Every help fits a terminal of 80 columns, and its synopsis says --csv or --xlsx, not both.
    void helpFits_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("synopsis");
        const QString results
            = "oks7 --results DIR [--csv | --xlsx FILE] [--questions] [--lab N] [--group G]";
        QTest::newRow("--help") << QStringList { "--help" } << results;
        QTest::newRow("the results mode's help")
            << QStringList { "--results", "--help" } << results;
        QTest::newRow("the Moodle export's help")
            << QStringList { "--export-moodle-xml", "--help" } << "oks7 --export-moodle-xml DIR";
        QTest::newRow("the GIFT export's help")
            << QStringList { "--export-gift", "--help" } << "oks7 --export-gift DIR";
        QTest::newRow("the capture export's help")
            << QStringList { "--export-pcap", "--help" } << "oks7 --export-pcap DIR";
        QTest::newRow("the link simulation's help") << QStringList { "--link-sim",
            "--help" } << "oks7 --link-sim SCENARIO [--trace FILE] [--pcap FILE] [--seed N]";
        QTest::newRow("the wire's help") << QStringList { "--link-wire", "--help" }
                                         << "oks7 --link-wire SCENARIO [--trace FILE]";
    }
    void helpFits()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, synopsis);
        const Run run = Oks7(arguments);
        QCOMPARE(run.status, 0);
        const QStringList lines = run.out.split(u'\n');
        QVERIFY2(lines.size() > 3, qPrintable(run.out));
        for (const QString& line : lines)
            QVERIFY2(line.size() <= 80, qPrintable(QString::number(line.size()) + ": " + line));
        QVERIFY2(std::any_of(lines.begin(), lines.end(),
                     [&](const QString& line) { return line.trimmed() == synopsis; }),
            qPrintable(run.out));
        // A wrapped description goes on under its own column, never at the left margin.
        for (qsizetype i = 1; i < lines.size(); ++i) {
            if (lines[i - 1].startsWith("  -") && lines[i].startsWith(' ')
                && !lines[i].trimmed().startsWith('-'))
                QVERIFY2(lines[i].startsWith(QString(29, u' ')), qPrintable(lines[i]));
        }
    }

    // The manual page's synopsis gives the results mode's outputs as one or the other, as the
    // help does.
    void manualSynopsis()
    {
        QFile page(QStringLiteral(OKS7_MANUAL_PAGE));
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString man = QString::fromUtf8(page.readAll());
        const qsizetype from = man.indexOf(".SH SYNOPSIS"), to = man.indexOf(".SH DESCRIPTION");
        QVERIFY(from >= 0 && to > from);
        QVERIFY(man.mid(from, to - from).contains(R"(.RB [ \-\-csv " | " \-\-xlsx)"));
        QVERIFY(Oks7({ "--help" }).out.contains("[--csv | --xlsx FILE]"));
    }

    // The manual page names every option the help names.
    void manualPage()
    {
        QFile page(QStringLiteral(OKS7_MANUAL_PAGE));
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString man
            = QString::fromUtf8(page.readAll()).remove("\\f[BIRP]").replace("\\-", "-");
        const Run run = Oks7({ "--help" });
        static const QRegularExpression option("(?:^|\\s)(--[a-z-]+|-[hv])\\b");
        QStringList named;
        for (auto m = option.globalMatch(run.out); m.hasNext();)
            named.append(m.next().captured(1));
        QVERIFY(named.size() >= 10);
        for (const QString& o : named)
            QVERIFY2(man.contains(o), qPrintable(o));
    }

    // One line saying what is wrong, in Russian, then the usage; status 2; nothing written.
    void refuses_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");
        QTest::newRow("an unknown option")
            << QStringList { "--pdf" } << "Неизвестный параметр «pdf».";
        QTest::newRow("an unknown short option")
            << QStringList { "-q" } << "Неизвестный параметр «q».";
        QTest::newRow("an unknown option of a mode")
            << QStringList { "--results", ".", "--pdf" } << "Неизвестный параметр «pdf».";
        QTest::newRow("no folder for the results")
            << QStringList { "--results" } << "Отсутствует значение после «--results».";
        QTest::newRow("an option in place of the folder")
            << QStringList { "--results", "--csv" } << "Отсутствует значение после «--results».";
        QTest::newRow("an empty folder name") << QStringList { "--export-moodle-xml",
            "" } << "Отсутствует значение после «--export-moodle-xml».";
        QTest::newRow("no folder for GIFT")
            << QStringList { "--export-gift" } << "Отсутствует значение после «--export-gift».";
        QTest::newRow("no lab number")
            << QStringList { "--results", ".", "--lab" } << "Отсутствует значение после «--lab».";
        QTest::newRow("a value to a flag")
            << QStringList { "--results", ".", "--csv=1" } << "Неожиданное значение после «--csv».";
        QTest::newRow("an option of another mode") << QStringList { "--export-gift", "d", "--csv" }
                                                   << "у --export-gift нет параметра --csv";
        QTest::newRow("no scenario for the link")
            << QStringList { "--link-sim" } << "Отсутствует значение после «--link-sim».";
        QTest::newRow("a capture from the wire") << QStringList { "--link-wire", "s.txt", "--pcap",
            "a.pcapng" } << "у --link-wire нет параметра --pcap";
        QTest::newRow("the shared trace option without its mode")
            << QStringList { "--trace", "t.jsonl" } << "параметр --trace без режима (--results …)";
        QTest::newRow("a mode's option with no mode")
            << QStringList { "--questions" } << "параметр --questions без режима (--results …)";
        QTest::newRow("a Qt option to a mode") << QStringList { "--export-gift", "d", "-platform",
            "xcb" } << "у --export-gift нет параметра -platform";
        QTest::newRow("two modes") << QStringList { "--results", ".", "--export-gift", "d" }
                                   << "режимы --results и --export-gift вместе не даются";
        QTest::newRow("a stray argument")
            << QStringList { "--results", ".", "x" } << "лишний аргумент «x»";
        QTest::newRow("a stray argument to the student program")
            << QStringList { "x" } << "лишний аргумент «x»";
    }
    void refuses()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        const Run run = Oks7(arguments);
        QCOMPARE(run.status, 2);
        QCOMPARE(run.out, QString());
        QStringList lines = run.err.split('\n');
        QCOMPARE(lines.takeLast(), QString());
        QCOMPARE(lines.value(0), "oks7: " + error);
        QCOMPARE(lines.mid(1), kUsage);
        QVERIFY(!QDir("d").exists()); // no export was begun
    }
};

QTEST_GUILESS_MAIN(TeacherCommandsTest)
#include "TeacherCommands_test.moc"

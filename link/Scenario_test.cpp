#include "link/Scenario.h"

#include <QTest>

using namespace siglink;

class ScenarioTest : public QObject
{
    Q_OBJECT

private slots:
    // A wrong line is named by its number, with the reason in Russian; nothing is kept.
    void refuses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("reason"); // a part of it
        const QString ok = QStringLiteral("# two points\n0 A power-on\n\n");
        QTest::newRow("a time that is no number") << ok + "1,5 A start" << 4 << "время «1,5»";
        QTest::newRow("a negative time") << ok + "-1 A start" << 4 << "не число миллисекунд";
        QTest::newRow("time going back")
            << ok + "10 A start\n5 B start" << 5 << "раньше, чем в строке выше";
        QTest::newRow("no side") << ok + "10" << 4 << "нет стороны и команды";
        QTest::newRow("no command") << ok + "10 A" << 4 << "после стороны нет команды";
        QTest::newRow("an unknown side") << ok + "10 C start" << 4 << "сторона «C»";
        QTest::newRow("an unknown command of a point")
            << ok + "10 A strat" << 4 << "у A и B нет команды «strat»";
        QTest::newRow("a link command given to a point")
            << ok + "10 B break" << 4 << "нет команды «break»";
        QTest::newRow("a point command given to the link")
            << ok + "10 link start" << 4 << "у link нет команды «start»";
        QTest::newRow("an argument to a command without")
            << ok + "10 A start now" << 4 << "у команды «start» нет аргументов";
        QTest::newRow("an MSU without its SIF") << ok + "10 A msu 03" << 4 << "нужны SIO и SIF";
        QTest::newRow("an SIO of two octets") << ok + "10 A msu 0303 0102" << 4 << "SIO «0303»";
        QTest::newRow("a SIF of odd digits") << ok + "10 A msu 03 012" << 4 << "SIF «012»";
        QTest::newRow("a SIF of one octet") << ok + "10 A msu 03 01" << 4 << "от 2 до 272";
        QTest::newRow("a SIF of 273 octets")
            << ok + "10 A msu 03 " + QString(546, u'a') << 4 << "в SIF 273 октетов";
        QTest::newRow("an unknown method") << ok + "10 A set method fast" << 4 << "метод «fast»";
        QTest::newRow("T1 below its range at 64 kbit/s")
            << ok + "10 A set T1 30000" << 4 << "T1 = 30000 мс вне допустимого 40000…50000";
        QTest::newRow("T1 of 64 kbit/s at 4.8 kbit/s")
            << ok + "1 link set rate 4800\n10 A set T1 45000" << 5 << "при 4800 бит/с";
        QTest::newRow("T7 above its range") << ok + "10 B set T7 2500" << 4 << "T7 = 2500";
        QTest::newRow("a timer in seconds") << ok + "10 B set T2 5s" << 4 << "не число миллисекунд";
        QTest::newRow("N1 above 127") << ok + "10 A set N1 128" << 4 << "N1 «128»";
        QTest::newRow("an unknown parameter") << ok + "10 A set T8 100" << 4 << "параметр «T8»";
        QTest::newRow("a rate the link has not")
            << ok + "10 link set rate 2048000" << 4 << "скорость «2048000»";
        QTest::newRow("a delay above a second") << ok + "10 link delay 1500" << 4 << "задержка";
        QTest::newRow("a bit error rate above one half") << ok + "10 link ber 0.7" << 4 << "0,5";
        QTest::newRow("corrupt without a direction")
            << ok + "10 link corrupt next msu" << 4 << "направление";
        QTest::newRow("corrupt of an unknown kind")
            << ok + "10 link corrupt A>B next sif" << 4 << "вид единицы «sif»";
        QTest::newRow("traffic above one erlang")
            << ok + "10 A traffic 1.5 40" << 4 << "нагрузка «1.5»";
        QTest::newRow("traffic of too short MSUs")
            << ok + "10 A traffic 0.2 3" << 4 << "длина SIF «3»";
        QTest::newRow("a line after end") << ok + "10 link end\n20 A stop" << 5 << "после end";
    }
    void refuses()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(QString, reason);
        Scenario s;
        s.lines.append(ScenarioLine {});
        const std::optional<ScenarioError> error = ParseScenario(text, s);
        QVERIFY(error);
        QCOMPARE(error->line, line);
        QVERIFY2(error->reason.contains(reason), qPrintable(error->reason));
        QVERIFY(error->text().startsWith(QStringLiteral("строка %1: ").arg(line)));
        QVERIFY(s.lines.isEmpty());
    }

    // Right lines, read into their parts.
    void reads()
    {
        Scenario s;
        const QString text = QStringLiteral("0 A power-on # on\n"
                                            "  0.5   B   msu 03 0140000007\n"
                                            "12.25 link corrupt A>B next any\n"
                                            "20 link set rate 4800\n"
                                            "21 A set T1 550000\n");
        QVERIFY(!ParseScenario(text, s));
        QCOMPARE(s.lines.size(), 5);
        QCOMPARE(s.lines[1].number, 2);
        QCOMPARE(s.lines[1].timeMs, 0.5);
        QCOMPARE(int(s.lines[1].where), int(Where::B));
        QCOMPARE(s.lines[1].command, QStringLiteral("msu"));
        QCOMPARE(s.lines[1].args, QStringList({ "03", "0140000007" }));
        QCOMPARE(int(s.lines[2].where), int(Where::Link));
        QCOMPARE(RateOf(s.lines[3]), 4800);
        QCOMPARE(RateOf(s.lines[4]), 0);
    }

    // The run ends at `end`, or one simulated minute after the last line.
    void end_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("end");
        QTest::newRow("an end line") << "0 A power-on\n2500 link end" << 2500.0;
        QTest::newRow("no end line") << "0 A power-on\n2500 A start" << 62500.0;
        QTest::newRow("nothing but comments") << "# nothing" << 60000.0;
    }
    void end()
    {
        QFETCH(QString, text);
        QFETCH(double, end);
        Scenario s;
        QVERIFY(!ParseScenario(text, s));
        QCOMPARE(s.endMs(), end);
    }
};

QTEST_APPLESS_MAIN(ScenarioTest)
#include "Scenario_test.moc"

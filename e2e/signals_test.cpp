// The real binary ended by a signal, as a session that logs out (SIGTERM), a terminal that hangs up
// (SIGHUP) or Ctrl+C (SIGINT) ends it: during the splash and at the lab selection window it ends as
// closing it does, with status 0 and no result of its own on the error stream, instead of dying.

#include <QProcess>
#include <QTest>
#include <csignal>

class SignalsTest : public QObject
{
    Q_OBJECT
private slots:
    void endsAsClosing_data();
    void endsAsClosing();
};

void SignalsTest::endsAsClosing_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("afterMs");
    QTest::newRow("SIGTERM at the lab selection window") << int(SIGTERM) << 3000;
    QTest::newRow("SIGHUP at the lab selection window") << int(SIGHUP) << 3000;
    QTest::newRow("SIGINT at the lab selection window") << int(SIGINT) << 3000;
    QTest::newRow("SIGTERM during the splash") << int(SIGTERM) << 400;
}

void SignalsTest::endsAsClosing()
{
    QFETCH(int, signal);
    QFETCH(int, afterMs);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(OKS7_PROGRAM), {});
    QVERIFY(p.waitForStarted());
    QTest::qWait(afterMs);
    QCOMPARE(p.state(), QProcess::Running); // nothing ended it before the signal
    QCOMPARE(::kill(pid_t(p.processId()), signal), 0);
    QVERIFY2(p.waitForFinished(20000), "still running after the signal");
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(p.readAllStandardOutput(), QByteArray());
}

QTEST_GUILESS_MAIN(SignalsTest)
#include "signals_test.moc"

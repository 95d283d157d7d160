// The real binary started where no X display can be opened: one line of its own on the error
// stream naming the problem, nothing on the output, status 1, and no abort of the toolkit.

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

namespace {

// A display number with no X server: no socket and no lock file for it.
QString FreeDisplay()
{
    for (int n = 4242; n < 4342; ++n) {
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))
            && !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            return QStringLiteral("unix:%1").arg(n);
    }
    return {};
}

} // namespace

class NoDisplayTest : public QObject
{
    Q_OBJECT
private slots:
    void oneLineAndStatusOne_data();
    void oneLineAndStatusOne();
};

void NoDisplayTest::oneLineAndStatusOne_data()
{
    QTest::addColumn<QStringList>("environment"); // NAME=value sets, NAME alone removes
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("says");

    const QString free = FreeDisplay();
    QTest::newRow("DISPLAY unset")
        << QStringList { "DISPLAY" } << QStringList {} << "переменная DISPLAY не задана";
    QTest::newRow("DISPLAY empty")
        << QStringList { "DISPLAY=" } << QStringList {} << "переменная DISPLAY не задана";
    QTest::newRow("DISPLAY not a display name")
        << QStringList { "DISPLAY=bogus" } << QStringList {} << "«bogus» — не имя X-дисплея";
    QTest::newRow("no X server at DISPLAY") << QStringList { "DISPLAY=" + free } << QStringList {}
                                            << "нет связи с X-дисплеем «" + free + "»";
    QTest::newRow("no X server at -display")
        << QStringList { "DISPLAY" } << QStringList { "-display", free }
        << "нет связи с X-дисплеем «" + free + "»";
    QTest::newRow("Wayland session without XWayland")
        << QStringList { "DISPLAY", "XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY=wayland-0" }
        << QStringList {} << "переменная DISPLAY не задана";
}

void NoDisplayTest::oneLineAndStatusOne()
{
    QFETCH(QStringList, environment);
    QFETCH(QStringList, arguments);
    QFETCH(QString, says);
    QVERIFY2(!says.contains("«»"), "no free display number found");

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The test suite's offscreen platform would open without a display: the program's own choice.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("XDG_SESSION_TYPE"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    for (const QString& entry : environment) {
        const qsizetype eq = entry.indexOf('=');
        if (eq < 0)
            env.remove(entry);
        else
            env.insert(entry.left(eq), entry.mid(eq + 1));
    }
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(OKS7_PROGRAM), arguments);
    QVERIFY(program.waitForFinished(20000));

    const QString err = QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit); // not a signal (Qt's abort)
    QCOMPARE(program.exitCode(), 1);
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
    QVERIFY2(err.endsWith('\n') && err.count('\n') == 1, qPrintable(err));
    QVERIFY2(err.startsWith("oks7: ") && err.contains(says), qPrintable(err));
    QVERIFY2(err.contains("запустите программу в графическом сеансе"), qPrintable(err));
}

QTEST_GUILESS_MAIN(NoDisplayTest)
#include "no_display_test.moc"

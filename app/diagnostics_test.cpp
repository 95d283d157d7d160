#include "app/Platform.h"
#include "canvas/Pacer.h"
#include "export/LmsExport.h"
#include "results/ResultsFolder.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

// What an administrator turns on with QT_LOGGING_RULES: each area says why something failed on
// its own category, and says nothing while the rules leave it off.

namespace {

struct Logged
{
    QString category;
    QString text;
};

QList<Logged>& Messages()
{
    static QList<Logged> messages;
    return messages;
}

QtMessageHandler g_previous = nullptr;

void Keep(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (context.category && QByteArray(context.category).startsWith("oks7."))
        Messages().append({ QString::fromLatin1(context.category), text });
    else
        g_previous(type, context, text);
}

using Action = std::function<void(const QString& tmp)>;

// A one-tick wait of the live pacer on a clock that moves `step` ms at every reading.
Action PacerWait(quint32 step)
{
    return [step](const QString&) {
        quint32 now = 1000;
        canvas::LivePacer pacer([&now, step] { return std::exchange(now, now + step); });
        pacer.WaitTicks(1);
    };
}

// An empty file in `tmp`, where a folder is expected.
QString PlainFile(const QString& tmp)
{
    QFile file(tmp + QStringLiteral("/file"));
    file.open(QIODevice::WriteOnly);
    return file.fileName();
}

} // namespace

Q_DECLARE_METATYPE(Action)

class DiagnosticsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { g_previous = qInstallMessageHandler(Keep); }
    void cleanupTestCase() { qInstallMessageHandler(g_previous); }
    void cleanup()
    {
        QLoggingCategory::setFilterRules(QString());
        Messages().clear();
    }
    void told_data();
    void told();
};

void DiagnosticsTest::told_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("says"); // empty: nothing to say

    QTest::newRow("a save into a missing folder") << Action([](const QString& tmp) {
        results::ResultWriter().Save(results::Record {}, tmp + QStringLiteral("/missing"));
    }) << "oks7.results"
                                                  << "result not saved in";
    QTest::newRow("a save into a folder that is a file") << Action([](const QString& tmp) {
        results::ResultWriter().Save(results::Record {}, PlainFile(tmp));
    }) << "oks7.results"
                                                         << "Not a directory";
    QTest::newRow("the folder the environment names") << Action([](const QString& tmp) {
        qputenv("OKS7_RESULTS_DIR", tmp.toUtf8());
        results::ConfiguredFolder();
        qputenv("OKS7_RESULTS_DIR", "");
    }) << "oks7.results"
                                                      << "results folder from OKS7_RESULTS_DIR";
    QTest::newRow("an export into a folder that cannot be made") << Action([](const QString& tmp) {
        lms::ExportGift(PlainFile(tmp) + QStringLiteral("/lms"), {});
    }) << "oks7.export"
                                                                 << "cannot create the folder";
    QTest::newRow("a late wait of the pacer") << PacerWait(40) << "oks7.pacer"
                                              << "a wait of 5 ms ended 35 ms late";
    QTest::newRow("a wait on time") << PacerWait(5) << "oks7.pacer"
                                    << "";
    QTest::newRow("the platform asked for") << Action([](const QString&) {
        char name[] = "oks7";
        char* argv[] = { name, nullptr };
        ChoosePlatform(1, argv);
        LogPlatformChoice();
    }) << "oks7.platform"
                                            << "platform \"offscreen\" as asked";
}

void DiagnosticsTest::told()
{
    QFETCH(Action, action);
    QFETCH(QString, category);
    QFETCH(QString, says);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());

    // Off by default: not a word.
    action(tmp.path());
    QCOMPARE(Messages().size(), 0);

    QLoggingCategory::setFilterRules(QStringLiteral("oks7.*=true"));
    action(tmp.path());
    QStringList heard;
    for (const Logged& m : Messages()) {
        QCOMPARE(m.category, category);
        heard.append(m.text);
    }
    if (says.isEmpty())
        QVERIFY2(heard.isEmpty(), qPrintable(heard.join(u'\n')));
    else
        QVERIFY2(heard.join(u'\n').contains(says), qPrintable(heard.join(u'\n')));
}

QTEST_MAIN(DiagnosticsTest)
#include "diagnostics_test.moc"

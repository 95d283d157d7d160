#include "Labs_Hello.h"
#include "Oks7Process.h"
#include "results/ScratchMounts.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The export modes of the real program, run as a teacher runs them: from a shell with no display.
namespace {

using oks7test::Oks7;
using oks7test::Run;

// Each mode runs once, into a folder that does not exist yet; the tests share its files.
struct Exported
{
    QString dir;
    Run run;
};

const Exported& ExportOnce(const QString& option)
{
    static QTemporaryDir temp;
    static QHash<QString, Exported> runs;
    if (!runs.contains(option)) {
        const QString dir = temp.filePath(option.mid(2) + "/new");
        runs.insert(option, { dir, Oks7({ option, dir }) });
    }
    return runs[option];
}

QString Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class LmsExportCommandTest : public QObject
{
    Q_OBJECT

private slots:
    void writesFourFiles_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("category"); // how a file names the lab's category
        QTest::newRow("Moodle XML") << "--export-moodle-xml"
                                    << ".xml"
                                    << "<text><![CDATA[$course$/top/%1]]></text>";
        QTest::newRow("GIFT") << "--export-gift"
                              << ".gift.txt"
                              << "$CATEGORY: $course$/top/%1\n";
    }
    void writesFourFiles()
    {
        QFETCH(QString, option);
        QFETCH(QString, suffix);
        QFETCH(QString, category);
        const auto& [dir, run] = ExportOnce(option);
        QCOMPARE(run.status, 0);
        QStringList written;
        for (int n = 1; n <= 4; ++n) {
            const QString path = QDir(dir).filePath(QString("lab%1%2").arg(n).arg(suffix));
            written.push_back(path);
            QVERIFY2(Read(path).contains(category.arg(LabTitle(n))), qPrintable(path));
        }
        QCOMPARE(run.out.split('\n', Qt::SkipEmptyParts), written);
    }

    // The diagrams of labs 1 and 2 and the animations of labs 3 and 4 travel in the XML files.
    void pictures_data()
    {
        QTest::addColumn<int>("lab");
        QTest::addColumn<int>("pngs");
        QTest::addColumn<int>("gifs");
        QTest::newRow("lab 1") << 1 << 8 << 0;
        QTest::newRow("lab 2") << 2 << 7 << 0;
        QTest::newRow("lab 3") << 3 << 0 << 10;
        QTest::newRow("lab 4") << 4 << 0 << 28;
    }
    void pictures()
    {
        QFETCH(int, lab);
        QFETCH(int, pngs);
        QFETCH(int, gifs);
        const auto& [dir, run] = ExportOnce("--export-moodle-xml");
        QCOMPARE(run.status, 0);
        const QString xml = Read(QDir(dir).filePath(QString("lab%1.xml").arg(lab)));
        static const QRegularExpression file(
            "<file name=\"[^\"]+\\.(png|gif)\" path=\"/\" encoding=\"base64\">");
        int png = 0, gif = 0;
        for (auto m = file.globalMatch(xml); m.hasNext();)
            ++(m.next().captured(1) == "png" ? png : gif);
        QCOMPARE(png, pngs);
        QCOMPARE(gif, gifs);
    }

    void refused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("no folder") << QStringList { "--export-gift" } << 2
                                   << "Отсутствует значение после «--export-gift».";
        QTest::newRow("an empty folder name") << QStringList { "--export-moodle-xml",
            "" } << 2 << "Отсутствует значение после «--export-moodle-xml».";
        QTest::newRow("a folder inside a file")
            << QStringList { "--export-gift", "FILE/sub" } << 1 << "oks7: не удалось создать папку";
        QTest::newRow("captures: no folder") << QStringList { "--export-pcap" } << 2
                                             << "Отсутствует значение после «--export-pcap».";
        QTest::newRow("captures: a folder inside a file")
            << QStringList { "--export-pcap", "FILE/sub" } << 1 << "oks7: не удалось создать папку";
    }
    void refused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, message);
        QTemporaryDir temp;
        QFile plain(temp.filePath("FILE"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        arguments.replaceInStrings("FILE", plain.fileName());
        const Run run = Oks7(arguments);
        QCOMPARE(run.status, status);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
    }

    // A full disk: the mode fails with the reason, and every file it leaves is whole (the same
    // bytes as an export into a folder with room), nothing half written, nothing aside.
    void fullDisk_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("kib"); // the tmpfs: room for some files, not for all
        QTest::addColumn<bool>("some"); // room for one file at least
        QTest::newRow("captures") << "--export-pcap" << 64 << true;
        QTest::newRow("GIFT") << "--export-gift" << 24 << true;
        QTest::newRow("Moodle XML, not even the first file")
            << "--export-moodle-xml" << 64 << false;
    }
    void fullDisk()
    {
        QFETCH(QString, option);
        QFETCH(int, kib);
        QFETCH(bool, some);
        if (!results::HavePrivateMounts())
            QFAIL("no private mount namespace for the tmpfs");
        const auto& [good, goodRun] = ExportOnce(option);
        QCOMPARE(goodRun.status, 0);
        QTemporaryDir temp;
        const QString full = temp.filePath("full");
        QVERIFY(QDir().mkpath(full));
        QVERIFY(results::MountTmpfs(full, kib));
        const Run run = Oks7({ option, full });
        const QStringList left
            = QDir(full).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QStringList whole;
        for (const QString& name : left) {
            QFile a(QDir(full).filePath(name)), b(QDir(good).filePath(name));
            if (a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly)
                && a.readAll() == b.readAll())
                whole << name;
        }
        results::Unmount(full);
        QCOMPARE(run.status, 1);
        // One line of the program's own (Qt may say something of its platform besides).
        const QStringList told = run.err.split(u'\n').filter(QRegularExpression("^oks7: "));
        QVERIFY2(told.size() == 1 && told[0].startsWith("oks7: не удалось записать ")
                && told[0].endsWith(": на диске нет места"),
            qPrintable(run.err));
        QCOMPARE(left, whole);
        QCOMPARE(!left.isEmpty(), some);
        QVERIFY(left.size() < goodRun.out.count(u'\n'));
        // The files it says it wrote are those left, whole.
        QStringList said;
        for (const QString& path : run.out.split(u'\n', Qt::SkipEmptyParts))
            said << QFileInfo(path).fileName();
        said.sort();
        QCOMPARE(said, left);
    }

    // A link at a file's name (to a file outside the folder) is replaced by the file itself; what
    // it pointed to stays as it was.
    void linkAtAName_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("name");
        QTest::newRow("captures") << "--export-pcap"
                                  << "lab2-msu-path.pcapng";
        QTest::newRow("GIFT") << "--export-gift"
                              << "lab2.gift.txt";
        QTest::newRow("Moodle XML") << "--export-moodle-xml"
                                    << "lab1.xml";
    }
    void linkAtAName()
    {
        QFETCH(QString, option);
        QFETCH(QString, name);
        const auto& [good, goodRun] = ExportOnce(option);
        QTemporaryDir temp;
        const QString dir = temp.filePath("export");
        QVERIFY(QDir().mkpath(dir));
        const QString elsewhere = temp.filePath("elsewhere.txt");
        QFile outside(elsewhere);
        QVERIFY(outside.open(QIODevice::WriteOnly));
        outside.write("not the export's\n");
        outside.close();
        QVERIFY(QFile::link(elsewhere, QDir(dir).filePath(name)));
        const Run run = Oks7({ option, dir });
        QCOMPARE(run.status, 0);
        QCOMPARE(Read(elsewhere), "not the export's\n");
        const QFileInfo written(QDir(dir).filePath(name));
        QVERIFY(!written.isSymLink());
        // The export's own file, as an export into an empty folder writes it.
        QFile a(written.filePath()), b(QDir(good).filePath(name));
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QCOMPARE(a.readAll(), b.readAll());
    }
};

int main(int argc, char* argv[])
{
    // First, while the process has one thread: the tmpfs of a full disk is mounted in it.
    results::EnterPrivateMounts();
    QCoreApplication app(argc, argv);
    LmsExportCommandTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "LmsExportCommand_test.moc"

#include "app/Platform.h"

#include <QTest>
#include <clocale>
#include <langinfo.h>
#include <vector>

class PlatformTest : public QObject
{
    Q_OBJECT
private slots:
    void platformToChoose_data();
    void platformToChoose();
    void willUseX11_data();
    void willUseX11();
    void utf8CharacterType_data();
    void utf8CharacterType();
};

void PlatformTest::platformToChoose_data()
{
    QTest::addColumn<QByteArray>("qpa");
    QTest::addColumn<bool>("argument");
    QTest::addColumn<QByteArray>("session");
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<QByteArray>("chosen");
    QTest::newRow("X11 session: Qt's choice")
        << QByteArray() << false << QByteArray("x11") << QByteArray() << QByteArray();
    QTest::newRow("no session type, no Wayland: Qt's choice")
        << QByteArray() << false << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("Wayland session: X11 through XWayland")
        << QByteArray() << false << QByteArray("wayland") << QByteArray("wayland-0")
        << QByteArray("xcb");
    QTest::newRow("Wayland display without a session type")
        << QByteArray() << false << QByteArray("tty") << QByteArray("wayland-1")
        << QByteArray("xcb");
    QTest::newRow("Wayland session, the user's QT_QPA_PLATFORM kept")
        << QByteArray("wayland") << false << QByteArray("wayland") << QByteArray("wayland-0")
        << QByteArray();
    QTest::newRow("Wayland session, the user's -platform kept")
        << QByteArray() << true << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray();
}

void PlatformTest::platformToChoose()
{
    QFETCH(QByteArray, qpa);
    QFETCH(bool, argument);
    QFETCH(QByteArray, session);
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(QByteArray, chosen);
    QCOMPARE(PlatformToChoose({ qpa, argument, session, waylandDisplay }), chosen);
}

void PlatformTest::willUseX11_data()
{
    QTest::addColumn<QByteArray>("qpa");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("x11");
    QTest::newRow("unset: Qt's default, xcb") << QByteArray() << QStringList {} << true;
    QTest::newRow("xcb") << QByteArray("xcb") << QStringList {} << true;
    QTest::newRow("xcb with options") << QByteArray("xcb:nograb") << QStringList {} << true;
    QTest::newRow("a list starting with xcb")
        << QByteArray("xcb;offscreen") << QStringList {} << true;
    QTest::newRow("offscreen") << QByteArray("offscreen") << QStringList {} << false;
    QTest::newRow("wayland, then xcb") << QByteArray("wayland;xcb") << QStringList {} << false;
    QTest::newRow("-platform over the environment")
        << QByteArray("xcb") << QStringList { "-platform", "offscreen" } << false;
    QTest::newRow("--platform xcb")
        << QByteArray("offscreen") << QStringList { "--platform", "xcb" } << true;
}

void PlatformTest::willUseX11()
{
    QFETCH(QByteArray, qpa);
    QFETCH(QStringList, arguments);
    QFETCH(bool, x11);
    const QByteArray saved = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", qpa);
    std::vector<QByteArray> storage { "oks7" };
    for (const QString& a : arguments)
        storage.push_back(a.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& a : storage)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const bool result = WillUseX11(int(storage.size()), argv.data());
    qputenv("QT_QPA_PLATFORM", saved);
    QCOMPARE(result, x11);
}

void PlatformTest::utf8CharacterType_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::newRow("C") << QByteArray("C");
    QTest::newRow("POSIX") << QByteArray("POSIX");
    QTest::newRow("already UTF-8") << QByteArray("C.UTF-8");
}

void PlatformTest::utf8CharacterType()
{
    QFETCH(QByteArray, locale);
    QVERIFY(std::setlocale(LC_ALL, locale.constData()));
    const QByteArray messages = std::setlocale(LC_MESSAGES, nullptr);
    QVERIFY(UseUtf8CharacterType());
    QCOMPARE(QByteArray(nl_langinfo(CODESET)), QByteArray("UTF-8"));
    QCOMPARE(QByteArray(std::setlocale(LC_MESSAGES, nullptr)), messages); // the rest stays
    std::setlocale(LC_ALL, "C");
}

QTEST_GUILESS_MAIN(PlatformTest)
#include "platform_test.moc"

#include "BankKeys.h"
#include "ResultRecord.h"
#include "SampleRecords.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTimeZone>

using namespace results;

namespace {

Record Sample()
{
    // Lab 2: question 2 is typed, 6 a choice, 34 has a picture.
    Record r = SampleRecord(QStringLiteral("ИВАНОВ-ПЕТРОВ"), QStringLiteral("ИС-21"), 2,
        { 2, 6, 34 }, { true, false, true },
        QDateTime(QDate(2026, 12, 21), QTime(9, 5, 7), QTimeZone(3 * 3600)), 412.25);
    r.labTitle = QStringLiteral(" Основной (базовый) метод защиты от ошибок ");
    return r;
}

QJsonObject Parsed(const Record& r)
{
    return QJsonDocument::fromJson(ToJson(r)).object();
}

} // namespace

class ResultRecordTest : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip();
    void fields();
    void answers();
    void rejected_data();
    void rejected();
};

void ResultRecordTest::roundTrip()
{
    const Record r = Sample();
    QCOMPARE(KindOf(VoprosyLab2[6]), VoprKind::Choice);
    const ReadResult back = FromJson(ToJson(r));
    QVERIFY2(back.record, qPrintable(back.why));
    QCOMPARE(*back.record, r);
    QCOMPARE(back.record->finished.offsetFromUtc(), 3 * 3600);
}

void ResultRecordTest::fields()
{
    const QJsonObject o = Parsed(Sample());
    QCOMPARE(o[u"format"].toString(), QStringLiteral("oks7-result"));
    QCOMPARE(o[u"formatVersion"].toInt(), FormatVersion);
    QCOMPARE(o[u"surname"].toString(), QStringLiteral("ИВАНОВ-ПЕТРОВ"));
    QCOMPARE(o[u"group"].toString(), QStringLiteral("ИС-21"));
    QCOMPARE(o[u"lab"].toInt(), 2);
    QCOMPARE(
        o[u"labTitle"].toString(), QStringLiteral(" Основной (базовый) метод защиты от ошибок "));
    QCOMPARE(o[u"asked"].toInt(), 3);
    QCOMPARE(o[u"right"].toInt(), 2);
    QCOMPARE(o[u"wrong"].toInt(), 1);
    QCOMPARE(o[u"elapsedSeconds"].toDouble(), 412.25);
    QCOMPARE(o[u"started"].toString(), QStringLiteral("2026-12-21T08:58:15+03:00"));
    QCOMPARE(o[u"finished"].toString(), QStringLiteral("2026-12-21T09:05:07+03:00"));
    QCOMPARE(o[u"host"].toString(), QStringLiteral("lab-pc-07"));
    QCOMPARE(o[u"version"].toString(), ProgramVersion());
    QCOMPARE(o[u"bankDigest"].toString(), BankDigest());
    for (const char* key : { "grade", "shownTime" })
        QVERIFY2(o.value(QLatin1String(key)).isString(), key);
}

void ResultRecordTest::answers()
{
    const QJsonArray answers = Parsed(Sample())[u"answers"].toArray();
    QCOMPARE(answers.size(), 3);
    const QJsonObject typed = answers[0].toObject();
    QCOMPARE(typed[u"index"].toInt(), 2);
    QCOMPARE(typed[u"kind"].toString(), QStringLiteral("typed"));
    QCOMPARE(typed[u"reply"].toString(), VoprosyLab2[2].otvet[0]);
    QCOMPARE(typed[u"right"].toBool(), true);
    const QJsonObject choice = answers[1].toObject();
    QCOMPARE(choice[u"index"].toInt(), 6);
    QCOMPARE(choice[u"kind"].toString(), QStringLiteral("choice"));
    // Wrong: the right variants (4) with the first one's tick turned over.
    QCOMPARE(choice[u"reply"].toArray(), QJsonArray({ 1, 4 }));
    QCOMPARE(choice[u"right"].toBool(), false);
    QCOMPARE(answers[2].toObject()[u"index"].toInt(), 34);
    QCOMPARE(answers[2].toObject()[u"kind"].toString(), QStringLiteral("image"));
}

void ResultRecordTest::rejected_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("rejection");
    QTest::addColumn<QString>("why");
    const QByteArray good = ToJson(Sample());
    auto changed = [&good](const char* key, const QJsonValue& value) {
        QJsonObject o = QJsonDocument::fromJson(good).object();
        if (value.isUndefined())
            o.remove(QLatin1String(key));
        else
            o[QLatin1String(key)] = value;
        return QJsonDocument(o).toJson();
    };
    const int notResult = int(Rejection::NotAResult);
    const int damaged = int(Rejection::Damaged);
    QTest::newRow("plain text") << QByteArray("Иванов 5\n") << notResult << "не файл результата";
    QTest::newRow("empty file") << QByteArray() << notResult << "пустой файл";
    QTest::newRow("other JSON") << QByteArray(R"({"name": "x"})") << notResult
                                << "не файл результата";
    QTest::newRow("a JSON array") << QByteArray("[1, 2]") << notResult << "не файл результата";
    QTest::newRow("cut short") << good.left(good.size() / 2) << damaged << "повреждён: ";
    QTest::newRow("newer format") << changed("formatVersion", FormatVersion + 1)
                                  << int(Rejection::NewerFormat) << "более новый формат (2;";
    QTest::newRow("no version") << changed("formatVersion", QJsonValue(QJsonValue::Undefined))
                                << damaged << "повреждён: formatVersion";
    QTest::newRow("no surname") << changed("surname", QJsonValue(QJsonValue::Undefined)) << damaged
                                << "повреждён: нет поля surname";
    QTest::newRow("lab 5") << changed("lab", 5) << damaged << "повреждён: lab вне пределов";
    QTest::newRow("group a number")
        << changed("group", 21) << damaged << "повреждён: поле group не того типа";
    QTest::newRow("right disagrees")
        << changed("right", 3) << damaged << "повреждён: числа верных и неверных не сходятся";
    QTest::newRow("bank digest a number")
        << changed("bankDigest", 7) << damaged << "повреждён: поле bankDigest не того типа";
    QTest::newRow("grade 6") << changed("grade", "6") << damaged
                             << "повреждён: оценка вне пределов";
    QTest::newRow("bad time") << changed("finished", "вчера") << damaged
                              << "повреждён: finished не дата";
    QJsonObject o = QJsonDocument::fromJson(good).object();
    QJsonArray answers = o[u"answers"].toArray();
    QJsonObject first = answers[0].toObject();
    first[u"index"] = 54;
    answers[0] = first;
    o[u"answers"] = answers;
    QTest::newRow("question 54") << QJsonDocument(o).toJson() << damaged
                                 << "повреждён: ответ 1: index вне пределов";
}

void ResultRecordTest::rejected()
{
    QFETCH(QByteArray, json);
    QFETCH(int, rejection);
    QFETCH(QString, why);
    const ReadResult read = FromJson(json);
    QVERIFY(!read.record);
    QCOMPARE(int(read.rejection), rejection);
    QVERIFY2(read.why.startsWith(why), qPrintable(read.why));
}

QTEST_GUILESS_MAIN(ResultRecordTest)
#include "ResultRecord_test.moc"

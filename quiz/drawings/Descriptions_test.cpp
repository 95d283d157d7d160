// The sentences a screen reader hears once a question's drawing has ended, read from the scripts.

#include "quiz/drawings/Descriptions.h"
#include "quiz/drawings/QuestionAnimas.h"
#include "quiz/drawings/QuestionDiagrams.h"
#include "ui/Access.h"
#include "ui/Text.h"

#include <QRegularExpression>
#include <QTest>

class DescriptionsTest : public QObject
{
    Q_OBJECT
private slots:
    void anima_data();
    void anima();
    void everyAnima_data();
    void everyAnima();
    void diagram_data();
    void diagram();
    void everyDiagram_data();
    void everyDiagram();
};

namespace {

// What a screen reader must not get: the picture's placeholders, read as letters, and a Latin
// letter that stands for a Cyrillic one inside a Russian word.
void CheckSpoken(const QString& sentence)
{
    QVERIFY2(!sentence.isEmpty(), "no sentence");
    QVERIFY2(!sentence.contains(u'?') && !sentence.contains(u'X'), qPrintable(sentence));
    QCOMPARE(ui::SpokenRussian(sentence), sentence);
}

} // namespace

void DescriptionsTest::anima_data()
{
    QTest::addColumn<int>("anima");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("343: both ways in the order of time, a row added late, the Latin H said as Н")
        << 343
        << "Показано: слева пункт ПСа, справа ПСb. Сначала ПСа передает ЗНСЕ: ППН 59, ПБИ 1; затем "
           "ПСb передает ЗНСЕ: ОПН 59, ОБИ 1; затем ПСа передает ЗНСЕ: ППН 60, ПБИ 1; затем ПСb "
           "передает ЗНСЕ: ОПН 60, ОБИ 1. В конце в буфере повторной передачи ПСа сверху вниз: ППН "
           "60, ПБИ 1; ППН 59, ПБИ 1.";
    QTest::newRow("425: a corrupted unit, a hidden number, no buffer")
        << 425
        << "Показано: слева пункт ПСа, справа ПСb. Сначала ПСа передает ЗНСЕ: ППН 36, ПБИ 1; затем "
           "ПСb передает ЗНСЕ: ОПН 36, ОБИ 1; затем ПСа передает ЗНСЕ, которая искажается на "
           "линии; затем ПСb передает ЗНСЕ, номер скрыт. В конце буфер повторной передачи ПСа "
           "пуст.";
    QTest::newRow("426: cleared rows gone, a corrupted row")
        << 426
        << "Показано: слева пункт ПСа, справа ПСb. Сначала ПСа передает ЗНСЕ: ППН 20, ПБИ 1; затем "
           "ПСb передает ЗНСЕ: ОПН 20, ОБИ 1; затем ПСа передает ЗНСЕ: ППН 21, ПБИ 1; затем ПСb "
           "передает ЗНСЕ: ОПН 21, ОБИ 1; затем ПСа передает ЗНСЕ, которая искажается на линии; "
           "затем ПСb передает ЗНСЕ, номер скрыт. В конце в буфере повторной передачи ПСа сверху "
           "вниз: искаженная запись.";
    QTest::newRow("450: a row overwritten with a hidden number")
        << 450
        << "Показано: слева пункт ПСа, справа ПСb. Сначала ПСа передает ЗНСЕ: ППН 21, ПБИ 1; затем "
           "ПСа передает ЗНСЕ: ППН 22, ПБИ 1; затем ПСа передает ЗНСЕ, номер скрыт. В конце в "
           "буфере повторной передачи ПСа сверху вниз: ППН 22, ПБИ 1; номер скрыт.";
    QTest::newRow("an id without a script") << 100 << "";
}

void DescriptionsTest::anima()
{
    QFETCH(int, anima);
    QFETCH(QString, sentence);
    QCOMPARE(quiz::DescribeAnima(anima), sentence);
}

void DescriptionsTest::everyAnima_data()
{
    QTest::addColumn<int>("anima");
    for (const quiz::AnimaScript& script : quiz::AnimaScripts())
        QTest::addRow("%d", script.anima) << int(script.anima);
}

// Every unit of the script is told, in the script's order, with its numbers under the names of
// its lane's fields; every row left at the end is told top to bottom.
void DescriptionsTest::everyAnima()
{
    QFETCH(int, anima);
    const quiz::AnimaScript* script = quiz::FindAnimaScript(anima);
    QVERIFY(script);
    const QString sentence = quiz::DescribeAnima(anima);
    CheckSpoken(sentence);
    qsizetype at = 0;
    int units = 0;
    std::map<int, QString> rows;
    for (const quiz::AnimaStep& step : script->steps) {
        const QStringList numbers = ui::Text(step.first).simplified().split(u' ');
        if (step.kind == quiz::AnimaStepKind::Row) {
            const QString a = ui::Text(step.first).trimmed(), b = ui::Text(step.second).trimmed();
            if (a.isEmpty())
                rows.erase(step.place);
            else
                rows[step.place] = a.contains(u'?') ? u"номер скрыт"_qs
                    : a.contains(u'X')              ? u"искаженная запись"_qs
                                                    : u"ППН %1, ПБИ %2"_qs.arg(a, b);
            continue;
        }
        ++units;
        const bool right = step.kind != quiz::AnimaStepKind::Left;
        QString told = (right ? u"ПСа передает "_qs : u"ПСb передает "_qs)
            + ui::SpokenRussian(ui::Text(step.second));
        if (step.kind == quiz::AnimaStepKind::Corrupted)
            told += u", которая искажается на линии"_qs;
        else if (numbers.value(0).contains(u'?'))
            told += u", номер скрыт"_qs;
        else
            told += (right ? u": ППН %1, ПБИ %2"_qs : u": ОПН %1, ОБИ %2"_qs)
                        .arg(numbers.value(0), numbers.value(1));
        const qsizetype found = sentence.indexOf(told, at);
        QVERIFY2(found >= 0,
            qPrintable(u"unit %1 (%2) not told after %3 in: %4"_qs.arg(units).arg(told).arg(at).arg(
                sentence)));
        at = found + told.size();
    }
    QVERIFY2(units > 0, "a script without units");
    QStringList buffer;
    for (const auto& [y, row] : rows)
        buffer << row;
    QVERIFY2(sentence.endsWith(buffer.isEmpty() ? u"буфер повторной передачи ПСа пуст."_qs
                                                : buffer.join(u"; "_qs) + u'.'),
        qPrintable(buffer.join(u"; "_qs) + u" | "_qs + sentence));
}

void DescriptionsTest::diagram_data()
{
    QTest::addColumn<int>("image");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("234: top to bottom, the last link red")
        << 234
        << "Схема: пучок из 3 звеньев между пунктами ПСа и ПСb, сверху вниз: звено 1 черное; звено "
           "2 черное; звено 3 выделено красным, его вводят в работу.";
    QTest::newRow("236: drawn out of order, told top to bottom")
        << 236
        << "Схема: пучок из 3 звеньев между пунктами ПСа и ПСb, сверху вниз: звено 1 черное; звено "
           "2 выделено красным, его вводят в работу; звено 3 черное.";
    QTest::newRow("237: the only link")
        << 237
        << "Схема: между пунктами ПСа и ПСb одно звено, других звеньев в пучке нет: звено 1 "
           "черное.";
    QTest::newRow("135: each link with its SLS, the codes at their stations")
        << 135
        << "Схема: пункт ПСа, транзитный пункт ТПС и пункт ПСb. Между ПСа и ТПС два звена: у "
           "верхнего SLS 0001, у нижнего SLS 0010. Между ТПС и ПСb два звена: у верхнего SLS "
           "0101, у нижнего SLS 0110. У пункта ПСа OPC 1110, у пункта ПСb DPC 0110.";
    QTest::newRow("an id without a diagram") << 1 << "";
}

void DescriptionsTest::diagram()
{
    QFETCH(int, image);
    QFETCH(QString, sentence);
    QCOMPARE(quiz::DescribeDiagram(image), sentence);
}

void DescriptionsTest::everyDiagram_data()
{
    QTest::addColumn<int>("image");
    for (int image = 0; image < 1000; ++image) {
        if (quiz::HasQuestionDiagram(image))
            QTest::addRow("%d", image) << image;
    }
}

// Every text the diagram writes is told, a code with its field's name.
void DescriptionsTest::everyDiagram()
{
    QFETCH(int, image);
    const QString sentence = quiz::DescribeDiagram(image);
    CheckSpoken(sentence);
    const QStringList texts = quiz::DiagramTexts(image);
    QVERIFY(!texts.isEmpty());
    for (QString text : texts) {
        text = text.contains(u'=') ? text.replace(u'=', u' ') : u"звено "_qs + text;
        QVERIFY2(sentence.contains(text), qPrintable(text + u" | "_qs + sentence));
    }
}

QTEST_MAIN(DescriptionsTest)
#include "Descriptions_test.moc"

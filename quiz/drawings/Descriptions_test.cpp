// The sentences a screen reader hears once a question's drawing has ended, read from the scripts.

#include "quiz/drawings/Descriptions.h"

#include <QTest>

class DescriptionsTest : public QObject
{
    Q_OBJECT
private slots:
    void anima_data();
    void anima();
    void diagram_data();
    void diagram();
};

void DescriptionsTest::anima_data()
{
    QTest::addColumn<int>("anima");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("343: both ways, the buffer top to bottom, the Latin H said as Н")
        << 343
        << "Показано: слева направо переданы ЗНСЕ 59 1, ЗНСЕ 60 1; справа налево — ЗНСЕ 59 1, ЗНСЕ "
           "60 1; "
           "в буфере повторной передачи: 60 1, 59 1.";
    QTest::newRow("345: a cleared row is gone from the buffer")
        << 345
        << "Показано: слева направо переданы ЗНСЕ 81 1, ЗНСЕ 82 1, ЗНСЕ 81 1; справа налево — ЗНСЕ "
           "80 1; "
           "в буфере повторной передачи: 83 1, 82 1, 81 1.";
    QTest::newRow("425: a corrupted unit in its place, unknown numbers, no buffer")
        << 425
        << "Показано: слева направо переданы ЗНСЕ 36 1, ЗНСЕ (искажена); справа налево — ЗНСЕ 36 "
           "1, "
           "ЗНСЕ с неизвестными номерами; буфер повторной передачи пуст.";
    QTest::newRow("an id without a script") << 100 << "";
}

void DescriptionsTest::anima()
{
    QFETCH(int, anima);
    QFETCH(QString, sentence);
    QCOMPARE(quiz::DescribeAnima(anima), sentence);
}

void DescriptionsTest::diagram_data()
{
    QTest::addColumn<int>("image");
    QTest::addColumn<QString>("sentence");
    // The stations' names as the diagrams write them: ПСb with a Latin b, TПС with a Latin T.
    QTest::newRow("234: the last link red") << 234
                                            << "Схема: пучок звеньев между пунктами ПСа и ПСb, "
                                               "звенья 1, 2, 3; красным выделено звено 3.";
    QTest::newRow("236: links in drawing order, the red one last")
        << 236
        << "Схема: пучок звеньев между пунктами ПСа и ПСb, звенья 1, 3, 2; красным выделено звено "
           "2.";
    QTest::newRow("135: the routing labels") << 135
                                             << "Схема: пункты ПСа, TПС и ПСb, их звенья и метки "
                                                "маршрутизации SLS=0001, SLS=0101, SLS=0010, "
                                                "SLS=0110, OPC=1110, DPC=0110.";
    QTest::newRow("an id without a diagram") << 1 << "";
}

void DescriptionsTest::diagram()
{
    QFETCH(int, image);
    QFETCH(QString, sentence);
    QCOMPARE(quiz::DescribeDiagram(image), sentence);
}

QTEST_MAIN(DescriptionsTest)
#include "Descriptions_test.moc"

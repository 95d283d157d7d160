/*
 * Checks ComputeGrade with two tables of answer counts. Qt Test runs a slot ending in _data first,
 * then calls its namesake once for each row added there. QFETCH reads the columns by name, so
 * names and types must agree between the two slots. One table gives both counts freely, the other
 * fixes their sum at 30.
 */
#include "quiz/Grade.h"

#include <QTest>

class GradeTest : public QObject
{
    Q_OBJECT
private slots:
    void grade_data();
    void grade();
    void ofThirty_data();
    void ofThirty();
};

// The boundaries of the four ordered tests, with counts that give the exact percentages.
void GradeTest::grade_data()
{
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("wrong");
    QTest::addColumn<double>("percentage");
    QTest::addColumn<QString>("grade");
    QTest::newRow("100 %") << 10 << 0 << 100.0 << "5";
    QTest::newRow("exactly 90 % is 5") << 9 << 1 << 90.0 << "5";
    QTest::newRow("89.5 % is 4") << 179 << 21 << 89.5 << "4";
    QTest::newRow("80.5 % is 4") << 161 << 39 << 80.5 << "4";
    QTest::newRow("exactly 80 % is 3") << 4 << 1 << 80.0 << "3";
    QTest::newRow("66 % is 3") << 33 << 17 << 66.0 << "3";
    // 13100 / 200 is 65.5, which passes the test for "3" and then the one below 66, so this row
    // depends on the order of the tests.
    QTest::newRow("65.5 % matches 3 first, then 2") << 131 << 69 << 65.5 << "2";
    QTest::newRow("exactly 65 % is 2") << 13 << 7 << 65.0 << "2";
    QTest::newRow("0 %") << 0 << 30 << 0.0 << "2";
    QTest::newRow("no answers count as 0 %") << 0 << 0 << 0.0 << "2";
}

void GradeTest::grade()
{
    QFETCH(int, right);
    QFETCH(int, wrong);
    QFETCH(double, percentage);
    QFETCH(QString, grade);
    const Grade g = ComputeGrade(right, wrong);
    // For doubles QCOMPARE allows a tiny relative difference.
    QCOMPARE(g.percentage, percentage);
    QCOMPARE(g.grade, grade);
}

void GradeTest::ofThirty_data()
{
    QTest::addColumn<int>("right");
    QTest::addColumn<QString>("grade");
    QTest::newRow("30") << 30 << "5";
    QTest::newRow("27 of 30 is exactly 90 %") << 27 << "5";
    QTest::newRow("26 of 30") << 26 << "4";
    QTest::newRow("25 of 30") << 25 << "4";
    QTest::newRow("24 of 30 is exactly 80 %") << 24 << "3";
    QTest::newRow("20 of 30 is 66.7 %") << 20 << "3";
    QTest::newRow("19 of 30 is 63.3 %") << 19 << "2";
    QTest::newRow("0 of 30") << 0 << "2";
}

void GradeTest::ofThirty()
{
    QFETCH(int, right);
    QFETCH(QString, grade);
    // The wrong answers are the rest of the 30: 26 right leaves 4 wrong, 86.7 %.
    QCOMPARE(ComputeGrade(right, 30 - right).grade, grade);
}

QTEST_APPLESS_MAIN(GradeTest)
#include "Grade_test.moc"

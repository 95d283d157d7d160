#include "app/Test2.h"
#include "banks/banks.h"
#include "canvas/Pacer.h"
#include "canvas/Projection.h"
#include "quiz/Random.h"
#include "quiz/drawings/QuestionAnimas.h"
#include "quiz/drawings/QuestionDiagrams.h"
#include "scenes/Exchange.h"
#include "testsupport/Pixels.h"
#include "ui/Fonts.h"

#include <QLabel>
#include <QTest>

// The test window's presentation operations reach these drawings, with the program's generator.
class QuestionWiringTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ui::InstallFontSubstitutions(); }

    void diagramsDrawFromTheProgramsGenerator()
    {
        canvas::Chart ChartImage;
        ChartImage.resize(377, 121);
        ChartImage.SetBackdrop(quiz::ChartImageBackdrop());
        vopr question;
        question.image = 136;
        SetRandomState(0);
        DrawQuestionImage(ChartImage, question);
        const QPoint box = canvas::Project(175, 100, 20);
        QCOMPARE(
            testsupport::BgrAt(ChartImage, box), 0xA32AD7u); // the second draw from program start
        QCOMPARE(RandomState(), 0x8088406u); // after exactly two draws
        DrawQuestionImage(ChartImage, question);
        QCOMPARE(testsupport::BgrAt(ChartImage, box), 0x06B5BBu);

        question.image = 100; // no diagram: nothing drawn, nothing drawn from the generator
        const QImage before = ChartImage.Picture().copy();
        const quint32 state = RandomState();
        DrawQuestionImage(ChartImage, question);
        QCOMPARE(RandomState(), state);
        QCOMPARE(ChartImage.Picture(), before);
    }

    void animationsPlayTheirScriptThenShowTheText()
    {
        canvas::ScopedPacer<canvas::InstantPacer> pacer;
        canvas::Chart ChartAnima;
        ChartAnima.resize(513, 217);
        ChartAnima.SetBackdrop(quiz::ChartAnimaBackdrop());
        QLabel LabelVopros2;
        vopr question;
        question.anima = 438;
        question.vopros = QStringLiteral("question text");
        PlayQuestionAnima(ChartAnima, LabelVopros2, question);
        QCOMPARE(pacer->Ticks(), 555);
        QCOMPARE(LabelVopros2.text(), question.vopros);
        QCOMPARE(testsupport::TextMismatches(
                     ChartAnima, 409, 48, 0, QStringLiteral("11  1"), 0, scenes::exchange::Unit),
            0);
    }

    void exactlyTheScriptedIdsArePlayed()
    {
        const auto scripted = [](qint32 anima) {
            return (anima >= 338 && anima <= 347) || (anima >= 438 && anima <= 452)
                || (anima >= 422 && anima <= 433);
        };
        for (qint32 anima = -1; anima <= 1000; ++anima) {
            QCOMPARE(quiz::HasAnimaScript(anima), scripted(anima));
            QCOMPARE(quiz::HasAnimaScript(anima), quiz::FindAnimaScript(anima) != nullptr);
        }
    }
};

QTEST_MAIN(QuestionWiringTest)
#include "QuestionWiring_test.moc"

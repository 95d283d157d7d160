#include "QuestionPictures.h"
#include <QTest>
#include <QElapsedTimer>
#include <QFile>
#include "test/drawings/QuestionAnimas.h"
class QuestionPicturesTest : public QObject { Q_OBJECT
private slots:
    void sizes() {
        QElapsedTimer t; t.start();
        for (auto& s : quiz::AnimaScripts()) {
            auto g = lms::DrawAnimaGif(s.anima);
            qInfo() << s.anima << g.file.size() << g.frames << g.ticks << t.restart();
            QFile f(QString("/tmp/i18scan/a%1.gif").arg(s.anima)); f.open(QIODevice::WriteOnly); f.write(g.file);
        }
        for (int id : {135,234,235,236,237}) { QFile f(QString("/tmp/i18scan/d%1.png").arg(id)); f.open(QIODevice::WriteOnly); f.write(lms::DiagramPng(id)); }
    }
};
QTEST_MAIN(QuestionPicturesTest)
#include "QuestionPictures_test.moc"

#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace quiz {

// What the test window's surfaces tell a screen reader.
inline const QString kAnimaName = QStringLiteral("Анимация к вопросу");
inline const QString kAnimaTip = QStringLiteral("Щёлкните, чтобы повторить анимацию");
inline const QString kAnimaPlaying = QStringLiteral("Идёт анимация обмена сигнальными единицами");
inline const QString kDiagramName = QStringLiteral("Схема к вопросу");

// In a sentence, what the animation of `anima` showed once it has ended: which station is on
// the left, every unit in the order of time with its direction, kind and numbers named by their
// fields (a corrupted one as such, a hidden number as hidden), and the retransmission buffer's
// rows as they stand at the end. Read from the script the drawing plays, so it cannot tell
// another story than the picture. Empty for an id without one.
QString DescribeAnima(qint32 anima);

// What the diagram of picture id `image` shows, from the tables it is drawn from: for a routing
// diagram each link with its SLS and the point codes, for a link set every link's number and
// whether it is the one to align. Empty for an id without one.
QString DescribeDiagram(qint32 image);

// The texts the diagram of `image` writes beside its links and stations, in drawing order.
QStringList DiagramTexts(qint32 image);

} // namespace quiz

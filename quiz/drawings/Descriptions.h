#pragma once

#include <QString>
#include <QtGlobal>

namespace quiz {

// What the test window's surfaces tell a screen reader.
inline const QString kAnimaName = QStringLiteral("Анимация к вопросу");
inline const QString kAnimaTip = QStringLiteral("Щёлкните, чтобы повторить анимацию");
inline const QString kAnimaPlaying = QStringLiteral("Идёт анимация обмена сигнальными единицами");
inline const QString kDiagramName = QStringLiteral("Схема к вопросу");

// In a sentence, what the animation of `anima` showed once it has ended: the units sent each
// way, the corrupted ones, and what the retransmission buffer holds at the end. Read from the
// script itself, so it cannot tell another story than the picture. Empty for an id without one.
QString DescribeAnima(qint32 anima);

// What the diagram of picture id `image` shows; empty for an id without one.
QString DescribeDiagram(qint32 image);

} // namespace quiz

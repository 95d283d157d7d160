#pragma once

#include <QtGlobal>

class QLabel;
struct vopr;
namespace canvas {
class Chart;
}

// The ids that have an animation script: 338 to 347, 422 to 433 and 438 to 452.
bool HasAnimaScript(qint32 anima);

// Plays the animation of `question` on the test window's animation surface, then shows the
// question text in the label under it.
void PlayQuestionAnima(canvas::Chart& ChartAnima, QLabel& LabelVopros2, const vopr& question);

// The stations, lanes and retransmission buffer every animation starts from.
void DrawAnimaFrame(canvas::Chart& ChartAnima);
// The steps of the script of `anima`, paced through the current pacer.
void PlayAnimaScript(canvas::Chart& ChartAnima, qint32 anima);

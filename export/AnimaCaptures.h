#pragma once

#include "LmsExport.h"
#include "Mtp2.h"
#include "scenes/UnitLog.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <span>
#include <vector>

namespace canvas {
class Chart;
}

// Capture files of the animations: every signal unit an animation sends, as a frame that Wireshark
// decodes, on the animation's own clock.
namespace capture {

// One animation: the six of the theory pages, then the question animations by id.
struct AnimaCapture
{
    QString fileName; // what it shows: "lab2-alignment.pcapng", "lab4-q48-anima447.pcapng"
    QString title; // the same for the file's comment, in Russian
    std::function<void(canvas::Chart&)> play; // from a cleared surface to the end
    qint32 anima = 0; // a question animation's id; 0 for the theory ones
    QList<int> questions; // the bank positions (from 0) of the questions that show it
    QString answer; // the first accepted answer of the first of them
};

std::vector<AnimaCapture> AnimaCaptures();

// A frame of the capture, taken at station A (ПСа): the units it sends when they set off, the
// units it receives when they arrive.
struct CapturedFrame
{
    SignalUnit unit;
    bool sent = true; // by A
    qint64 tick = 0; // 5-ms ticks from the animation's start
    bool corrupted = false;
    QString phase; // the phases of the procedure that begin with it, or empty
};

struct Recording
{
    std::vector<CapturedFrame> frames;
    QStringList notes; // what the file's comment says of the values the animation does not show
    QString error; // a placeholder that nothing fills
};

// Plays the animation on a surface that is never shown, with waits that only count, and returns
// what it showed of its units.
std::vector<scenes::ShownEvent> PlayAndLog(const AnimaCapture& anima);

// The units as level 2 would send them: the numbers the animation draws, the placeholders filled
// from the answer (a question's "NN B") or from the sequence, the numbers it does not show chosen
// as the notes say.
Recording Interpret(std::span<const scenes::ShownEvent> events, const QString& answer);

// Record and interpret; then the pcapng bytes.
Recording Record(const AnimaCapture& anima);
QByteArray CaptureFile(const AnimaCapture& anima, const Recording& recording);

// The comment of a frame shown corrupted.
QString CorruptedComment();

// One file an animation into `dir` (made when missing).
lms::ExportResult ExportCaptures(const QString& dir);

} // namespace capture

// The floor for the start-up figure: a bare Qt Widgets program that shows one dialog with a label
// and a button and reports its first paint.

#include "FirstPaint.h"
#include "bench/common/FloorDialog.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    bench::FillFloorDialog(dialog);
    const int noSplash = 0;
    bench::FirstPaint probe(noSplash);
    dialog.installEventFilter(&probe);
    dialog.show();
    return app.exec();
}

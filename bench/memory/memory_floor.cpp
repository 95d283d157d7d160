// The floor for the memory figure: a bare Qt Widgets program that shows one dialog with a label and
// a button, lets it paint for a second and prints its peak resident memory.

#include "PeakMemory.h"
#include "bench/common/FloorDialog.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    bench::FillFloorDialog(dialog);
    dialog.show();
    QTimer::singleShot(1000, &dialog, &QDialog::accept);
    dialog.exec();
    bench::PrintPeakMemory();
    return 0;
}

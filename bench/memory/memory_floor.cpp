// The floor for the memory figure: a bare Qt Widgets program that shows one dialog with a label and
// a button, lets it paint for a second and prints its peak resident memory.

#include "PeakMemory.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Hello"), &dialog));
    layout->addWidget(new QPushButton(QStringLiteral("OK"), &dialog));
    dialog.show();
    QTimer::singleShot(1000, &dialog, &QDialog::accept);
    dialog.exec();
    bench::PrintPeakMemory();
    return 0;
}

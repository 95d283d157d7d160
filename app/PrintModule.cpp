// The print dialog as a module of the program (see Modules.h): Qt Print Support is loaded only
// when a student prints.

#include "Modules.h"

#include <QPrintDialog>
#include <QPrinter>
#include <cstdio>
#include <functional>

// Asks for a printer (or a PDF file) over `parent`; when accepted, `print` draws on it.
OKS7_MODULE_ENTRY void oks7_print_dialog(QWidget* parent, const QString& documentName,
    const QString& title, const std::function<void(QPagedPaintDevice&)>& print)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(documentName);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(title);
    // One page, nothing to choose among.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    print(printer);
    // The print system's own reason is not known here; the student sees the printer's queue.
    if (printer.printerState() == QPrinter::Error)
        std::fprintf(stderr, "oks7: печать не удалась (%s)\n", qPrintable(printer.printerName()));
}

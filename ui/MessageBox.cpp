#include "MessageBox.h"

#include <QMessageBox>

namespace ui {

QString MessageCaption(MessageKind kind)
{
    return kind == MessageKind::Warning ? QStringLiteral("Warning") : QStringLiteral("Confirm");
}

void MessageDlg(const QString& text, MessageKind kind, QWidget* parent)
{
    QMessageBox box(kind == MessageKind::Warning ? QMessageBox::Warning : QMessageBox::Question,
        MessageCaption(kind), text, QMessageBox::Ok, parent);
    box.setObjectName(kind == MessageKind::Warning ? QStringLiteral("WarningBox")
                                                   : QStringLiteral("ConfirmBox"));
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace ui

#include "MessageBox.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace ui {

QString MessageCaption(MessageKind kind)
{
    return kind == MessageKind::Warning ? QStringLiteral("Warning") : QStringLiteral("Confirm");
}

QString MessageSpokenCaption(MessageKind kind)
{
    return kind == MessageKind::Warning ? QStringLiteral("Предупреждение")
                                        : QStringLiteral("Подтверждение");
}

void MessageDlg(const QString& text, MessageKind kind, QWidget* parent)
{
    QMessageBox box(kind == MessageKind::Warning ? QMessageBox::Warning : QMessageBox::Question,
        MessageCaption(kind), text, QMessageBox::Ok, parent);
    box.setObjectName(
        kind == MessageKind::Warning ? QStringLiteral("WarningBox") : QStringLiteral("ConfirmBox"));
    box.setTextFormat(Qt::PlainText);
    // The shown caption is English; a screen reader names the box in Russian.
    box.setAccessibleName(MessageSpokenCaption(kind));
    // Wide enough for its caption, as the system's own message boxes are.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(220, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
            grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();
}

} // namespace ui

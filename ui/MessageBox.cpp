#include "MessageBox.h"

#include <QApplication>
#include <QGridLayout>
#include <QIcon>
#include <QMessageBox>
#include <QProxyStyle>
#include <QSpacerItem>

namespace ui {

namespace {

// The program's own signs on its message boxes: the style's come from the desktop's icon theme,
// whose index alone takes most of a megabyte for the rest of the program's life.
class SignStyle : public QProxyStyle
{
public:
    SignStyle()
        : QProxyStyle(QApplication::style()->name())
    {
    }

    QIcon standardIcon(
        StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override
    {
        if (icon == SP_MessageBoxWarning)
            return QIcon(QStringLiteral(":/icons/warning.svg"));
        if (icon == SP_MessageBoxQuestion)
            return QIcon(QStringLiteral(":/icons/question.svg"));
        return QProxyStyle::standardIcon(icon, option, widget);
    }
};

} // namespace

QString MessageCaption(MessageKind kind)
{
    return kind == MessageKind::Warning ? QStringLiteral("Warning") : QStringLiteral("Confirm");
}

void MessageDlg(const QString& text, MessageKind kind, QWidget* parent)
{
    SignStyle signs;
    QMessageBox box(QMessageBox::NoIcon, MessageCaption(kind), text, QMessageBox::Ok, parent);
    box.setStyle(&signs);
    box.setIcon(kind == MessageKind::Warning ? QMessageBox::Warning : QMessageBox::Question);
    box.setObjectName(
        kind == MessageKind::Warning ? QStringLiteral("WarningBox") : QStringLiteral("ConfirmBox"));
    box.setTextFormat(Qt::PlainText);
    // Wide enough for its caption, as the system's own message boxes are.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(220, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
            grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();
}

} // namespace ui

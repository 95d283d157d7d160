#include "Look.h"

#include "Colors.h"
#include "Fonts.h"

#include <QApplication>
#include <QIcon>
#include <QPalette>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>

namespace ui {

namespace {

// The Windows style with the program's own pictures where the style's would be looked up in the
// desktop's icon theme (whose index alone kept most of a megabyte) or read from PNG files (which
// loads every image plugin installed).
class ProgramStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(
        StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override
    {
        switch (icon) {
        case SP_MessageBoxWarning:
            return QIcon(QStringLiteral(":/icons/warning.svg"));
        case SP_MessageBoxQuestion:
            return QIcon(QStringLiteral(":/icons/question.svg"));
        case SP_ToolBarHorizontalExtensionButton:
            return QIcon(QStringLiteral(":/icons/toolbar_more.svg"));
        default:
            return QProxyStyle::standardIcon(icon, option, widget);
        }
    }
};

} // namespace

void ApplyProgramLook()
{
    InstallFontSubstitutions();
    if (QStyle* windows = QStyleFactory::create(QStringLiteral("Windows")))
        QApplication::setStyle(new ProgramStyle(windows));
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, ColorFromBgr(bgr::ButtonFace));
    palette.setColor(QPalette::Button, ColorFromBgr(bgr::ButtonFace));
    QApplication::setPalette(palette);
    QApplication::setFont(DefaultFont());
}

} // namespace ui

#include "Look.h"

#include "ui/Colors.h"
#include "ui/Fonts.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace testsupport {

void LookLikeTheProgram()
{
    ui::InstallFontSubstitutions();
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows")))
        QApplication::setStyle(style);
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, ui::ColorFromBgr(ui::bgr::ButtonFace));
    palette.setColor(QPalette::Button, ui::ColorFromBgr(ui::bgr::ButtonFace));
    QApplication::setPalette(palette);
    QApplication::setFont(ui::DefaultFont());
}

} // namespace testsupport

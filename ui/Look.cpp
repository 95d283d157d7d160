#include "Look.h"

#include "Colors.h"
#include "Fonts.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace ui {

void ApplyProgramLook()
{
    InstallFontSubstitutions();
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows")))
        QApplication::setStyle(style);
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, ColorFromBgr(bgr::ButtonFace));
    palette.setColor(QPalette::Button, ColorFromBgr(bgr::ButtonFace));
    QApplication::setPalette(palette);
    QApplication::setFont(DefaultFont());
}

} // namespace ui

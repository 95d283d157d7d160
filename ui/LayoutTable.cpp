#include "LayoutTable.h"

#include "Anchors.h"

#include <QLatin1String>
#include <QWidget>

namespace ui {

QWidget* DirectChild(const QWidget* parent, const char* name)
{
    auto* w = parent->findChild<QWidget*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    Q_ASSERT_X(w, "DirectChild", name);
    return w;
}

void ApplyLayout(
    QWidget* parent, std::span<const LayoutRow> rows, bool large, const FontSizeSetter& setFontSize)
{
    for (const LayoutRow& row : rows) {
        QWidget* w = DirectChild(parent, row.control);
        const int value = (large ? row.large : row.compact)
            + (row.below ? DirectChild(parent, row.below)->y() : 0);
        QRect bounds = w->geometry();
        switch (row.setting) {
        case Setting::Top:
            bounds.moveTop(value);
            break;
        case Setting::Height:
            bounds.setHeight(value);
            break;
        case Setting::FontSize:
            setFontSize(w, value);
            continue;
        }
        MoveAnchored(w, bounds);
    }
}

} // namespace ui

#include "LayoutTable.h"

#include "Anchors.h"

#include <QLatin1String>
#include <QWidget>

namespace ui {

namespace {

QWidget* Child(QWidget* parent, const char* name)
{
    auto* w = parent->findChild<QWidget*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    Q_ASSERT(w);
    return w;
}

} // namespace

void ApplyLayout(
    QWidget* parent, std::span<const LayoutRow> rows, bool large, const FontSizeSetter& setFontSize)
{
    for (const LayoutRow& row : rows) {
        QWidget* w = Child(parent, row.control);
        const int value
            = (large ? row.large : row.compact) + (row.below ? Child(parent, row.below)->y() : 0);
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

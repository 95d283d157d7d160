#pragma once

#include "Fonts.h"

#include <functional>
#include <span>

namespace ui {

// What a row of a layout table sets.
enum class Setting {
    Top,
    Height,
    FontSize, // points
};

// One assignment of a resize handler: a control's setting in the compact and the large layout.
// `below` names a control whose (already set) top the value is added to, for a control that stays
// a fixed distance under another.
struct LayoutRow
{
    const char* control;
    Setting setting;
    int compact;
    int large;
    const char* below = nullptr;
};

// Sets a control's font size in points. Controls whose font brings more with it (a list's row
// height, a text's line grid, a label sized to its text) take a setter that does that too.
using FontSizeSetter = std::function<void(QWidget* control, int points)>;

// The direct child of `parent` named `name`: a control of a layout table.
QWidget* DirectChild(const QWidget* parent, const char* name);

// Plays the compact or the large column of `rows`, in their order, on the direct children of
// `parent` named in them. Tops and heights move the controls as anchored controls move.
void ApplyLayout(QWidget* parent, std::span<const LayoutRow> rows, bool large,
    const FontSizeSetter& setFontSize = SetFontPoints);

} // namespace ui

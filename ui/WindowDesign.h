#pragma once

#include "Anchors.h"
#include "Colors.h"
#include "Controls.h"
#include "Fonts.h"
#include "Text.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string_view>

class QIcon;
class QWidget;

namespace ui {

// What a control of a window is: the widget class the builder makes for it (or that its maker
// makes, a subclass of it).
enum class ControlKind {
    Label, // QLabel, through MakeLabel
    Picture, // ui::Picture
    Bevel, // ui::Bevel
    Panel, // QGroupBox
    Edit, // QLineEdit
    Button, // QPushButton
    List, // QListWidget, made by the row's maker
    Surface, // canvas::Chart, made by the row's maker
    ToolBar, // QToolBar, made by the row's maker
    ScrollBox, // QScrollArea, made by the row's maker
    Shape, // a plain QWidget that paints itself, made by the row's maker
};

// The class name a kind's widget inherits.
const char* ClassOf(ControlKind kind);

// What a row asks beyond its kind's plain widget. A label's own flags (LabelFlag) take the low
// bits.
enum ControlFlag : unsigned {
    Hidden = 1u << 4,
    UpperCase = 1u << 5, // an edit turns letters into upper case as they are typed
    HandCursor = 1u << 6,
    NoAutoDefault = 1u << 7, // a button that does not become the default by taking the focus
    DefaultButton = 1u << 8,
    RaisedBevel = 1u << 9, // a bevel raised, not lowered
    NaturalPicture = 1u << 10, // a picture at its natural size, centred, not stretched
    CoversSiblings = 1u << 11, // shown, it disables the siblings it lies over
    PrintableOnly = 1u << 12, // an edit drops what is not printable text as it is typed or pasted
};

struct ControlRow;
// Makes a control that needs a widget of its own; the builder then does the rest of the row.
using ControlMaker = QWidget* (*)(QWidget* parent, const ControlRow& row);

// One control of a window, at the window's design size.
struct ControlRow
{
    const char* name = nullptr;
    ControlKind kind = ControlKind::Label;
    QRect bounds;
    Anchors anchors = kLeftTop;
    std::optional<FontDesign> font {}; // unset: the parent's font
    std::optional<quint32> color {}; // text colour; unset: the style's (window text for labels)
    std::optional<quint32> background {};
    std::u16string_view text {}; // caption
    unsigned flags = 0;
    const char* resource = nullptr; // a picture's SVG or a button's icon
    std::u16string_view accessibleName {};
    std::u16string_view description {}; // accessible description
    const char* parent = nullptr; // a control above in the table; unset: the window
    ControlMaker make = nullptr;
};

enum class Border {
    Single, // fixed size
    Sizeable,
    None, // no frame at all: the outer size is the client size
};

// A window: its own properties and its controls, in creation order (the first lies lowest).
struct WindowDesign
{
    const char* name = nullptr;
    std::u16string_view caption {}; // empty: set when the window opens
    const char* icon = nullptr;
    QSize outer; // frame included
    QSize minimumOuter {}; // empty: none
    std::optional<quint32> color {};
    Border border = Border::Single;
    unsigned borderIcons = 0; // BorderIcon bits; 0 is the close box alone
    std::span<const ControlRow> controls {};
};

// One table of rows from its pieces, in order: for a window some of whose rows are made from
// another table.
template <std::size_t... N> constexpr auto JoinRows(const std::array<ControlRow, N>&... parts)
{
    std::array<ControlRow, (N + ...)> rows {};
    std::size_t at = 0;
    ((std::copy(parts.begin(), parts.end(), rows.begin() + std::ptrdiff_t(at)), at += N), ...);
    return rows;
}

// The rows row(1) to row(N), in that order: a window's rows made one per row of another table.
template <std::size_t N, typename MakeRow>
constexpr std::array<ControlRow, N> NumberedRows(MakeRow row)
{
    std::array<ControlRow, N> rows {};
    for (std::size_t i = 0; i < N; ++i)
        rows[i] = row(int(i) + 1);
    return rows;
}

// Sets the window's own properties from its design, then makes every control of it in table
// order. A ui::Form takes the frame into account; any other window is frameless.
void BuildWindow(QWidget* window, const WindowDesign& design);

// The icon of a picture file, one object a file for the whole program: each icon object renders
// the window manager's sizes of its picture and keeps them.
QIcon SharedIcon(const char* path);

// The control of a built window with the design name `name` (anywhere below the window).
QWidget* FindControl(const QWidget* window, const char* name);
template <typename T> T* Control(const QWidget* window, const char* name)
{
    auto* w = qobject_cast<T*>(FindControl(window, name));
    Q_ASSERT(w);
    return w;
}

} // namespace ui

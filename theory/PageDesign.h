#pragma once

#include "LabPages.h"
#include "canvas/Chart.h"
#include "ui/Anchors.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"
#include "ui/LayoutTable.h"

#include <QRect>
#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace theory {

class TheoryPages;
using Handler = void (TheoryPages::*)();

// What a control of a page is, and so which widget the builder makes for it.
enum class Kind {
    Title, // a centred label in a fixed box
    Picture, // an SVG at natural size, centred, cut equally on both sides
    TextBlock, // read-only lines on a fixed line grid
    StaticText, // one line sized to its text
    Heading, // a read-only borderless single-line edit laid over empty lines of a text block
    Surface, // a drawing surface
    Button,
};

// The same font description as the windows' controls.
using FontDesign = ui::FontDesign;

using Lines = std::span<const std::u16string_view>;

// Text blocks, most pictures and some titles follow the page's width; headings, surfaces and
// buttons are anchored to the top only and stay centred where the page centres them.
inline constexpr ui::Anchors kFollowWidth
    = ui::Anchors(ui::Anchor::Left) | ui::Anchor::Top | ui::Anchor::Right;
inline constexpr ui::Anchors kTopOnly = ui::Anchor::Top;

// One control of a page, with its creation (compact) geometry.
struct ControlDesign
{
    const char* name = nullptr;
    Kind kind = Kind::Title;
    QRect bounds;
    ui::Anchors anchors = ui::kLeftTop;
    FontDesign font {};
    quint32 color = ui::bgr::Black; // text colour
    std::u16string_view text {}; // caption of a title, static text, heading or button
    Lines lines {}; // the stored lines of a text block
    const char* picture = nullptr; // resource path
    std::u16string_view shows {}; // pictures: what they show, for a screen reader
    bool wordWrap = false; // titles
    const canvas::ChartBackdrop* backdrop = nullptr; // surfaces
    Handler click = nullptr; // surfaces and buttons
};

// A page's content; its scroll box is the lab's row of kLabPages.
struct PageDesign
{
    std::span<const ControlDesign> controls; // in creation order
    const char* reference; // the text block whose width chooses the layout
    int threshold; // the large layout from this width on
    std::span<const ui::LayoutRow> layout; // in order of setting
    Handler resize;
    std::optional<quint32> scrollBarColor = std::nullopt;
};

// The page of lab `nomer`, 1 to kLabCount.
inline const PageDesign& PageOf(int nomer)
{
    return kLabPages.at(std::size_t(nomer - 1)).design();
}

// The line grid of text blocks: 13 px for the compact sizes (8 and 9 pt), 20 px for 12 pt. The
// headings and surfaces of the pages stand on it.
constexpr int LineHeightForPoints(int points)
{
    return points >= 12 ? 20 : 13;
}

} // namespace theory

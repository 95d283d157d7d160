#pragma once

#include "banks/Labs.h"

#include <QSize>
#include <array>

namespace theory {

struct PageDesign;

const PageDesign& PageSU();
const PageDesign& PageFasir();
const PageDesign& PagePCP();
const PageDesign& PageBase();

// The theory page of each lab, in the order of the labs: the theory window's scroll box that
// holds it (its name, design size and colour) and the page's content.
struct LabPage
{
    const char* box;
    QSize size;
    quint32 color;
    const PageDesign& (*design)();
};

inline constexpr std::array<LabPage, kLabCount> kLabPages = std::to_array<LabPage>({
    { "ScrollBoxSU", { 517, 306 }, 12040191, &PageSU }, // pale pink, RGB FFB7B7
    { "ScrollBoxFasir", { 517, 305 }, 12040191, &PageFasir },
    { "ScrollBoxPCP", { 518, 305 }, 12040191, &PagePCP },
    { "ScrollBoxBase", { 517, 305 }, 12171775, &PageBase }, // pale pink, RGB FFB9B9
});

} // namespace theory

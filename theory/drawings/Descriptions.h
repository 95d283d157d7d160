#pragma once

#include <QString>
#include <string_view>

namespace theory {

// What the theory drawings tell a screen reader: each surface's name and, before anything is
// drawn, how to start its drawings (also its tooltip); each drawing, once it has ended, what it
// showed. The surface's description becomes that sentence.
struct SurfaceTexts
{
    const char* surface; // object name
    std::u16string_view name;
    std::u16string_view tip; // "Щёлкните, чтобы …"
    std::u16string_view rest; // the description before any drawing
};

enum class Shown {
    BlockDiagram,
    MsuPath,
    LssuPath,
    FisuPath,
    AlignmentFrame,
    Alignment,
    PcrFrame,
    Pcr,
    BaseFrame,
    Base,
};

// The texts of surface `name`, or nullptr for a name without any.
const SurfaceTexts* FindSurfaceTexts(const char* name);
// The sentence of what a drawing showed.
QString ShownSentence(Shown drawing);
// The description of a page button that starts a drawing, or empty.
QString ButtonDescription(const char* name);

} // namespace theory

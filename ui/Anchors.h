#pragma once

#include <QFlags>
#include <QRect>

class QWidget;

namespace ui {

// Which sides of its parent a control keeps its distance to when the parent is resized.
enum class Anchor : unsigned {
    None = 0,
    Left = 1,
    Top = 2,
    Right = 4,
    Bottom = 8,
};
Q_DECLARE_FLAGS(Anchors, Anchor)
Q_DECLARE_OPERATORS_FOR_FLAGS(Anchors)

inline constexpr Anchors kLeftTop = Anchors(Anchor::Left) | Anchor::Top;
inline constexpr Anchors kAllSides
    = Anchors(Anchor::Left) | Anchor::Top | Anchor::Right | Anchor::Bottom;

// Places `w` at `bounds` within its parent and keeps it anchored from then on. On an axis where
// both sides are anchored the control stretches with the parent; where one is, it keeps its
// distance to that side; where neither is, it keeps its size and its centre stays at the same
// fraction of the parent's extent. Calling it again re-bases the control on its new bounds.
void SetBounds(QWidget* w, const QRect& bounds, Anchors anchors = kLeftTop);

// Moves an anchored control (or any control) to new bounds measured against the parent's current
// size, keeping its anchors.
void MoveAnchored(QWidget* w, const QRect& bounds);

// The anchors a control was given, kLeftTop for one never anchored.
Anchors AnchorsOf(const QWidget* w);

// Applies the anchors of every anchored child of `parent` to its current size. Runs on each
// resize by itself; exposed for parents whose size is changed while hidden.
void ApplyAnchors(QWidget* parent);

} // namespace ui

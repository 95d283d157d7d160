#include "Anchors.h"

#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <cmath>

namespace ui {

namespace {

// One axis of a placement: the control's position and extent as set, and the parent's extent then.
struct Span
{
    int pos = 0;
    int len = 0;
    int parentLen = 0;
    bool operator==(const Span&) const = default;
};

struct Placement
{
    Span x, y;
    Anchors anchors;
};

// One keeper per parent: holds the placements of its children and follows the parent's resizes.
class AnchorKeeper : public QObject
{
public:
    explicit AnchorKeeper(QWidget* parent)
        : QObject(parent)
        , m_parent(parent)
    {
        setObjectName(QStringLiteral("ui::AnchorKeeper"));
        parent->installEventFilter(this);
    }

    static AnchorKeeper* of(QWidget* parent, bool create)
    {
        for (QObject* child : parent->children()) {
            if (auto* keeper = dynamic_cast<AnchorKeeper*>(child))
                return keeper;
        }
        return create ? new AnchorKeeper(parent) : nullptr;
    }

    void place(QWidget* w, const QRect& bounds, Anchors anchors)
    {
        if (!m_placements.contains(w))
            connect(w, &QObject::destroyed, this, [this, w] { m_placements.remove(w); });
        const QSize parent = m_parent->size();
        Placement p { { bounds.x(), bounds.width(), parent.width() },
            { bounds.y(), bounds.height(), parent.height() }, anchors };
        // An axis whose place is not changed keeps its reference: re-basing it on the rounded
        // current place would let a centred control creep a pixel at a time.
        if (auto it = m_placements.constFind(w); it != m_placements.cend()) {
            const QRect now = w->geometry();
            if (now.x() == bounds.x() && now.width() == bounds.width())
                p.x = it->x;
            if (now.y() == bounds.y() && now.height() == bounds.height())
                p.y = it->y;
        }
        m_placements.insert(w, p);
        w->setGeometry(bounds);
    }

    const Placement* placement(const QWidget* w) const
    {
        auto it = m_placements.constFind(const_cast<QWidget*>(w));
        return it == m_placements.cend() ? nullptr : &it.value();
    }

    void apply()
    {
        const QSize now = m_parent->size();
        for (auto it = m_placements.cbegin(); it != m_placements.cend(); ++it)
            it.key()->setGeometry(follow(it.value(), now));
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_parent && event->type() == QEvent::Resize)
            apply();
        return false;
    }

private:
    // One axis: position and extent of the control, extent of the parent then and now.
    static void axis(int& pos, int& len, int was, int now, bool lowSide, bool highSide)
    {
        const int delta = now - was;
        if (lowSide && highSide) {
            len += delta;
        } else if (highSide) {
            pos += delta;
        } else if (!lowSide && was > 0) {
            const double centre = (pos + len / 2.0) / was;
            pos = int(std::lround(centre * now - len / 2.0));
        }
        len = std::max(len, 0);
    }

    static QRect follow(const Placement& p, QSize now)
    {
        int x = p.x.pos, w = p.x.len;
        int y = p.y.pos, h = p.y.len;
        axis(x, w, p.x.parentLen, now.width(), p.anchors & Anchor::Left, p.anchors & Anchor::Right);
        axis(
            y, h, p.y.parentLen, now.height(), p.anchors & Anchor::Top, p.anchors & Anchor::Bottom);
        return QRect(x, y, w, h);
    }

    QWidget* m_parent;
    QHash<QWidget*, Placement> m_placements;
};

} // namespace

void SetBounds(QWidget* w, const QRect& bounds, Anchors anchors)
{
    Q_ASSERT(w->parentWidget());
    AnchorKeeper::of(w->parentWidget(), true)->place(w, bounds, anchors);
}

void MoveAnchored(QWidget* w, const QRect& bounds)
{
    SetBounds(w, bounds, AnchorsOf(w));
}

Anchors AnchorsOf(const QWidget* w)
{
    if (QWidget* parent = w->parentWidget()) {
        if (auto* keeper = AnchorKeeper::of(parent, false)) {
            if (const Placement* p = keeper->placement(w))
                return p->anchors;
        }
    }
    return kLeftTop;
}

void ApplyAnchors(QWidget* parent)
{
    if (auto* keeper = AnchorKeeper::of(parent, false))
        keeper->apply();
}

} // namespace ui

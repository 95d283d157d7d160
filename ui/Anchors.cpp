#include "Anchors.h"

#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <cmath>

namespace ui {

namespace {

struct Placement {
    QRect bounds; // as set
    QSize parentSize; // the parent's size when it was set
    Anchors anchors;
};

// One keeper per parent: holds the placements of its children and follows the parent's resizes.
class AnchorKeeper : public QObject {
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
        m_placements.insert(w, { bounds, m_parent->size(), anchors });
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
        int x = p.bounds.x(), w = p.bounds.width();
        int y = p.bounds.y(), h = p.bounds.height();
        axis(x, w, p.parentSize.width(), now.width(), p.anchors & Anchor::Left,
            p.anchors & Anchor::Right);
        axis(y, h, p.parentSize.height(), now.height(), p.anchors & Anchor::Top,
            p.anchors & Anchor::Bottom);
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

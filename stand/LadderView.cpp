#include "stand/LadderView.h"

#include "stand/Ladder.h"

#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace stand {

namespace {

// Dark inks on white, each above 7:1; the direction is also in the arrow's head and the text.
const QColor kInk(0x00, 0x00, 0x00);
const QColor kAtoB(0x0b, 0x3d, 0x91); // dark blue
const QColor kBtoA(0x6b, 0x2c, 0x00); // dark brown
const QColor kDiscarded(0x9b, 0x00, 0x00); // dark red, drawn dashed and crossed as well
const QColor kNote(0x30, 0x30, 0x30);
const QColor kLifeline(0x55, 0x55, 0x55);

constexpr int kTimeWidth = 78;

struct Lanes
{
    int a, b;
};

Lanes LanesOf(const QRect& r)
{
    const int left = r.left() + kTimeWidth + 70;
    const int right = r.right() - 70;
    return { left, std::max(left + 40, right) };
}

void Arrow(QPainter& p, QPoint from, QPoint to)
{
    p.drawLine(from, to);
    const int dir = to.x() > from.x() ? -1 : 1;
    QPainterPath head;
    head.moveTo(to);
    head.lineTo(to.x() + dir * 8, to.y() - 4);
    head.lineTo(to.x() + dir * 8, to.y() + 4);
    head.closeSubpath();
    p.fillPath(head, p.pen().color());
}

class LadderDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return { 400, LadderView::kRowHeight };
    }

    void paint(
        QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto* row
            = static_cast<const LadderRow*>(index.data(LadderModel::RowRole).value<const void*>());
        if (!row)
            return;
        const QRect r = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        p->save();
        p->fillRect(r, selected ? option.palette.highlight() : option.palette.base());
        const QColor text = selected ? option.palette.highlightedText().color() : kInk;
        const Lanes lanes = LanesOf(r);
        p->setPen(QPen(selected ? text : kLifeline, 1));
        p->drawLine(lanes.a, r.top(), lanes.a, r.bottom());
        p->drawLine(lanes.b, r.top(), lanes.b, r.bottom());
        p->setPen(text);
        p->drawText(QRect(r.left() + 4, r.top(), kTimeWidth - 8, r.height()),
            Qt::AlignRight | Qt::AlignVCenter, Seconds(row->t));
        const int y = r.top() + r.height() - 6;
        const bool fromA = (row->kind == RowKind::Discarded) == (row->sp == 'B');
        switch (row->kind) {
        case RowKind::Unit:
        case RowKind::Discarded: {
            const bool discarded = row->kind == RowKind::Discarded;
            const QColor ink = selected ? text : discarded ? kDiscarded : fromA ? kAtoB : kBtoA;
            QPen pen(ink, row->repeat > 1 ? 3 : 1.5);
            if (discarded)
                pen.setStyle(Qt::DashLine);
            p->setPen(pen);
            const QPoint from(fromA ? lanes.a : lanes.b, y);
            const QPoint to(fromA ? lanes.b : lanes.a, y);
            Arrow(*p, from, to);
            if (discarded) {
                // A cross on the receiver's line: the unit failed the check and went no further.
                p->setPen(QPen(ink, 2));
                const QPoint x(to.x() + (fromA ? -14 : 14), y);
                p->drawLine(x + QPoint(-5, -5), x + QPoint(5, 5));
                p->drawLine(x + QPoint(-5, 5), x + QPoint(5, -5));
            }
            p->setPen(selected ? text : kInk);
            const QRect label(lanes.a + 6, r.top(), lanes.b - lanes.a - 12, r.height() - 7);
            p->drawText(label, Qt::AlignHCenter | Qt::AlignBottom,
                p->fontMetrics().elidedText(ArrowLabel(*row), Qt::ElideMiddle, label.width()));
            break;
        }
        case RowKind::State:
        case RowKind::Indication: {
            QString note = row->kind == RowKind::State
                ? QStringLiteral("%1: %2").arg(row->block, row->state)
                : QStringLiteral("↑ уровень 3: ") + IndicationText(row->ind, row->cause);
            p->setPen(selected ? text : kNote);
            QFont f = p->font();
            f.setItalic(row->kind == RowKind::Indication);
            p->setFont(f);
            const QRect box(lanes.a + 8, r.top(), lanes.b - lanes.a - 16, r.height());
            p->drawText(box, (row->sp == 'A' ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                p->fontMetrics().elidedText(note, Qt::ElideRight, box.width()));
            break;
        }
        }
        if (option.state & QStyle::State_HasFocus) {
            // The focus is drawn as a frame two pixels wide, whatever the style does.
            p->setPen(QPen(selected ? text : kInk, 2, Qt::DotLine));
            p->drawRect(r.adjusted(1, 1, -2, -2));
        }
        p->restore();
    }
};

} // namespace

LadderView::LadderView(QWidget* parent)
    : QListView(parent)
{
    setItemDelegate(new LadderDelegate(this));
    setUniformItemSizes(true);
    setLayoutMode(QListView::SinglePass);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(false);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
        [this](int value) { m_following = value >= verticalScrollBar()->maximum(); });
}

void LadderView::FollowEnd()
{
    if (m_following && model() && model()->rowCount() > 0)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void LadderView::paintEvent(QPaintEvent* event)
{
    QListView::paintEvent(event);
    // Below the last row the two lines go on to the bottom.
    QPainter p(viewport());
    const int rows = model() ? model()->rowCount() : 0;
    const int bottom = rows * kRowHeight - verticalScrollBar()->value();
    if (bottom >= viewport()->height())
        return;
    const Lanes lanes = LanesOf(viewport()->rect());
    p.setPen(QPen(kLifeline, 1));
    p.drawLine(lanes.a, std::max(0, bottom), lanes.a, viewport()->height());
    p.drawLine(lanes.b, std::max(0, bottom), lanes.b, viewport()->height());
}

void LadderView::updateGeometries()
{
    QListView::updateGeometries();
    FollowEnd();
}

void LadderView::reset()
{
    QListView::reset();
    m_following = true;
}

void LadderView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    FollowEnd();
}

} // namespace stand

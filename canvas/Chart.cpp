#include "Chart.h"

#include "Drawing.h"
#include "Pacer.h"
#include "Projection.h"
#include "ui/Fonts.h"
#include "ui/TickCount.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace canvas {

namespace {

// A positive font height is the cell height (ascent + descent); Qt sizes fonts by the em.
int PixelSizeForCellHeight(const QString& name, unsigned style, int cellHeight)
{
    const QFontMetricsF metrics(ui::DesignFont(name, 100, style));
    const qreal cell = metrics.ascent() + metrics.descent();
    return std::max(1, int(std::lround(cellHeight * 100.0 / cell)));
}

// Boxes and lines are set down pixel by pixel, as runs of whole design pixels: the same numbers
// always cover the same pixels at any pixel ratio, so a box drawn over another in the back colour
// erases it exactly (the animations move units that way), and 45-degree edges step cleanly.
// A pen of width w covers a w x w square around each pixel of the path.
class PixelPen
{
public:
    PixelPen(QPainter& painter, QColor colour, int width = 1)
        : m_painter(painter)
        , m_colour(colour)
        , m_width(std::max(1, width))
    {
    }
    PixelPen(QPainter& painter, const ChartState& state)
        : PixelPen(painter, ui::ColorFromBgr(state.penColor), state.penWidth)
    {
    }
    int Width() const { return m_width; }

    void Row(int x0, int x1, int y) const
    {
        const int half = (m_width - 1) / 2;
        m_painter.fillRect(
            QRect(std::min(x0, x1) - half, y - half, std::abs(x1 - x0) + m_width, m_width),
            m_colour);
    }
    void Column(int x, int y0, int y1) const
    {
        const int half = (m_width - 1) / 2;
        m_painter.fillRect(
            QRect(x - half, std::min(y0, y1) - half, m_width, std::abs(y1 - y0) + m_width),
            m_colour);
    }
    // A straight line with both ends, stepped as runs along its major axis.
    void Line(QPoint from, QPoint to) const
    {
        const int dx = std::abs(to.x() - from.x()), dy = std::abs(to.y() - from.y());
        if (dy == 0 || dx == 0) {
            dy == 0 ? Row(from.x(), to.x(), from.y()) : Column(from.x(), from.y(), to.y());
            return;
        }
        const bool shallow = dx >= dy;
        const int steps = std::max(dx, dy);
        const int sx = to.x() > from.x() ? 1 : -1, sy = to.y() > from.y() ? 1 : -1;
        QPoint runStart = from, last = from;
        for (int i = 1; i <= steps; ++i) {
            // The minor coordinate rounds from the exact line, so the line is symmetric end to end.
            const int major = i, minor = int(std::lround(double(i) * (shallow ? dy : dx) / steps));
            const QPoint p = shallow ? QPoint(from.x() + sx * major, from.y() + sy * minor)
                                     : QPoint(from.x() + sx * minor, from.y() + sy * major);
            if ((shallow && p.y() != runStart.y()) || (!shallow && p.x() != runStart.x())) {
                Run(runStart, last, shallow);
                runStart = p;
            }
            last = p;
        }
        Run(runStart, last, shallow);
    }

private:
    void Run(QPoint a, QPoint b, bool shallow) const
    {
        shallow ? Row(a.x(), b.x(), a.y()) : Column(a.x(), a.y(), b.y());
    }

    QPainter& m_painter;
    QColor m_colour;
    int m_width;
};

QPen PenFor(const ChartState& state)
{
    // Wide pens end and join round, as the design's toolkit draws them.
    const int width = std::max(1, state.penWidth);
    return QPen(ui::ColorFromBgr(state.penColor), width, Qt::SolidLine,
        width > 1 ? Qt::RoundCap : Qt::SquareCap, width > 1 ? Qt::RoundJoin : Qt::MiterJoin);
}

void PaintBevel(QPainter& painter, QRect rect, int width)
{
    const QColor light = ui::ColorFromBgr(ui::bgr::White);
    const QColor dark = ui::ColorFromBgr(ui::bgr::Gray);
    for (int i = 0; i < width && rect.width() > 1 && rect.height() > 1; ++i) {
        painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), light);
        painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), light);
        painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), dark);
        painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), dark);
        rect.adjust(1, 1, -1, -1);
    }
}

void PaintBackdrop(QPainter& painter, QSize size, const ChartBackdrop& backdrop)
{
    const QRect whole(QPoint(0, 0), size);
    painter.fillRect(whole, ui::ColorFromBgr(backdrop.panelColor));
    PaintBevel(painter, whole, backdrop.bevelWidth);
    const int inset = std::max(0, backdrop.bevelWidth) + std::max(0, backdrop.borderWidth);
    const QRect inside = whole.adjusted(inset, inset, -inset, -inset);
    if (inside.isEmpty())
        return;

    const int limit = std::min(inside.width(), inside.height()) - 1;
    const int depth = backdrop.walls3D ? std::clamp(backdrop.wallDepth, 0, limit) : 0;
    const QRect front = inside.adjusted(0, depth, -depth, 0);
    const QRect back = DepthTransform(depth).mapRect(front);

    const QColor wall = ui::ColorFromBgr(backdrop.sideWallColor);
    for (int k = 0; k < depth; ++k) {
        const QPoint shift = Project(0, 0, k);
        painter.fillRect(QRect(front.topLeft() + shift, front.bottomLeft() + shift), wall);
        painter.fillRect(QRect(front.bottomLeft() + shift, front.bottomRight() + shift), wall);
    }
    if (backdrop.backWallColor)
        painter.fillRect(back, ui::ColorFromBgr(*backdrop.backWallColor));
    if (!backdrop.wallPenColor)
        return;
    const PixelPen pen(painter, ui::ColorFromBgr(*backdrop.wallPenColor));
    pen.Row(back.left(), back.right(), back.top());
    pen.Row(back.left(), back.right(), back.bottom());
    pen.Column(back.left(), back.top(), back.bottom());
    pen.Column(back.right(), back.top(), back.bottom());
    if (depth > 0) {
        const QPoint shift = Project(0, 0, depth);
        pen.Column(front.left(), front.top(), front.bottom());
        pen.Row(front.left(), front.right(), front.bottom());
        for (const QPoint corner : { front.topLeft(), front.bottomLeft(), front.bottomRight() })
            pen.Line(corner, corner + shift);
    }
}

} // namespace

Chart::Chart(QWidget* parent)
    : QWidget(parent)
{
    // paintEvent copies the whole picture, nothing of the parent shows through.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    m_frame.setSingleShot(true);
    // Precise: the pacer sleeps until this frame, and a coarse timer may fire before it.
    m_frame.setTimerType(Qt::PreciseTimer);
    connect(&m_frame, &QTimer::timeout, this, [this] {
        if (m_unshown.isEmpty()) {
            SetFrameDue(this, std::nullopt);
            return;
        }
        update(m_unshown);
        m_unshown = {};
        m_repaintAsked = true;
        StartFrame();
    });
}

Chart::~Chart()
{
    SetFrameDue(this, std::nullopt);
}

void Chart::StartFrame()
{
    // On the tick grid, like the pacer's deadlines (see kFrameMs).
    const quint32 now = ui::TickCount();
    const quint32 due = TickStartMs(now) + kFrameMs;
    m_frame.start(int(due - now));
    SetFrameDue(this, due);
}

void Chart::SetBackdrop(const ChartBackdrop& backdrop)
{
    m_backdrop = backdrop;
    ClearChart();
}

void Chart::ClearChart()
{
    m_log.clear();
    m_logComplete = true;
    RebuildPicture();
    update();
}

void Chart::SetFontSize(int points)
{
    m_state.fontHeight = -ui::PixelsForPoints(points);
}

int Chart::FontSize() const
{
    return -ui::PointsForPixels(m_state.fontHeight);
}

void Chart::DrawBox(int left, int right, int top, int bottom, int z0, int z1, bool darkSides)
{
    Draw({ Shape::Box, darkSides, left, top, right, bottom, z0, z1, {}, m_state });
}

void Chart::DrawText(int x, int y, const QString& text)
{
    DrawText3D(x, y, 0, text);
}

void Chart::DrawText3D(int x, int y, int z, const QString& text)
{
    Draw({ Shape::Text, false, x, y, x, y, z, z, text, m_state });
}

void Chart::DrawHLine(int left, int right, int y, int z)
{
    DrawLine3D(left, y, right, y, z);
}

void Chart::DrawVLine(int x, int top, int bottom, int z)
{
    DrawLine3D(x, top, x, bottom, z);
}

void Chart::DrawLine(int x0, int y0, int x1, int y1)
{
    DrawLine3D(x0, y0, x1, y1, 0);
}

void Chart::DrawLine3D(int x0, int y0, int x1, int y1, int z)
{
    Draw({ Shape::Line, false, x0, y0, x1, y1, z, z, {}, m_state });
}

void Chart::DrawEllipse(int x1, int y1, int x2, int y2)
{
    Draw({ Shape::Ellipse, false, x1, y1, x2, y2, 0, 0, {}, m_state });
}

QColor Chart::PixelColor(int x, int y) const
{
    EndPainting();
    EnsurePicture();
    const qreal ratio = m_picture.devicePixelRatio();
    const QPoint device(int((x + 0.5) * ratio), int((y + 0.5) * ratio));
    if (x < 0 || y < 0 || !m_picture.valid(device))
        return {};
    return m_picture.pixelColor(device);
}

const QImage& Chart::Picture() const
{
    EndPainting();
    EnsurePicture();
    return m_picture;
}

void Chart::EndPainting() const
{
    m_painter.reset();
}

void Chart::EnsurePicture() const
{
    if (!PictureFits())
        RebuildPicture();
}

// One painter serves the operations of a step and the steps until the picture is next read (a
// repaint, a pixel asked for) or rebuilt: making and ending a painter costs more than most
// operations. The size and pixel ratio are checked when it is made; a size that changed since
// (a hidden surface gets no resize event) is caught on the next operation.
void Chart::Draw(Op op)
{
    if (!m_painter || m_paintedSize != size()) {
        EnsurePicture();
        if (!m_picture.isNull()) {
            m_painter.emplace(&m_picture);
            m_paintedSize = size();
        }
    }
    if (m_painter)
        Show(Render(*m_painter, op));
    if (!m_logComplete)
        return;
    // A drawing's operations are not logged at all: an animation draws thousands, and only a
    // change of pixel ratio would draw them again (the surfaces keep their size); the picture is
    // rescaled then instead.
    if (DrawingRunning() || m_log.size() >= kMaxLoggedOps)
        DropLog();
    else
        m_log.push_back(std::move(op));
}

void Chart::DropLog()
{
    m_log.clear();
    m_log.shrink_to_fit();
    m_logComplete = false;
}

// The first change after a quiet frame is shown at once, later ones with the next frame. Changes
// made before the asked-for repaint has come (the rest of a drawing step) join it: one step, one
// repaint.
void Chart::Show(const QRect& area)
{
    if (m_repaintAsked) {
        update(area);
        return;
    }
    if (m_frame.isActive()) {
        m_unshown |= area;
        return;
    }
    update(area);
    m_repaintAsked = true;
    StartFrame();
}

QRect Chart::Render(QPainter& painter, const Op& op) const
{
    switch (op.shape) {
    case Shape::Box:
        return RenderBox(painter, op);
    case Shape::Text:
        return RenderText(painter, op);
    case Shape::Line:
        return RenderLine(painter, op);
    case Shape::Ellipse:
        return RenderEllipse(painter, op);
    }
    return {};
}

QRect Chart::RenderBox(QPainter& painter, const Op& op)
{
    const QRect face = QRect(QPoint(op.x0, op.y0), QPoint(op.x1, op.y1))
                           .normalized()
                           .translated(Project(0, 0, std::min(op.z0, op.z1)));
    const int left = face.left(), right = face.right(), top = face.top(), bottom = face.bottom();
    const int reach = std::abs(op.z1 - op.z0);
    const QColor fill = ui::ColorFromBgr(op.state.brushColor);
    const QColor side = op.darkSides ? DarkSide(fill) : fill;

    // Faces: the top and the right side step back one pixel per unit of depth.
    for (int k = 1; k <= reach; ++k) {
        const QPoint shift = Project(0, 0, k);
        painter.fillRect(QRect(QPoint(left, top) + shift, QPoint(right, top) + shift), side);
        painter.fillRect(QRect(QPoint(right, top) + shift, QPoint(right, bottom) + shift), side);
    }
    painter.fillRect(face, fill);

    const PixelPen pen(painter, op.state);
    pen.Row(left, right, top);
    pen.Row(left, right, bottom);
    pen.Column(left, top, bottom);
    pen.Column(right, top, bottom);
    if (reach > 0) {
        const QPoint back = Project(0, 0, reach);
        pen.Line(QPoint(left, top), QPoint(left, top) + back);
        pen.Line(QPoint(right, top), QPoint(right, top) + back);
        pen.Line(QPoint(right, bottom), QPoint(right, bottom) + back);
        pen.Row(left + back.x(), right + back.x(), top + back.y());
        pen.Column(right + back.x(), top + back.y(), bottom + back.y());
    }

    const QPoint back = Project(0, 0, reach);
    const QRect covered(QPoint(left, top + back.y()), QPoint(right + back.x(), bottom));
    const int spread = pen.Width() / 2 + 1;
    return covered.adjusted(-spread, -spread, spread, spread);
}

QRect Chart::RenderText(QPainter& painter, const Op& op) const
{
    if (op.text.isEmpty())
        return {};
    const QPoint at = Project(op.x0, op.y0, op.z0);
    const qreal ratio = m_picture.devicePixelRatio();
    if (ratio == std::floor(ratio)) {
        const QImage& text = RenderedText(op.state, op.text);
        painter.drawImage(at, text);
        return QRect(at, text.deviceIndependentSize().toSize());
    }
    // At a fractional ratio a copy would land between device pixels: drawn in place.
    const QFont& font = FontFor(op.state);
    const QFontMetrics& metrics = *m_fontMetrics;
    const QRect background(at, QSize(metrics.horizontalAdvance(op.text), metrics.height()));
    painter.save();
    painter.fillRect(background, ui::ColorFromBgr(op.state.brushColor));
    painter.setFont(font);
    painter.setPen(ui::ColorFromBgr(op.state.fontColor));
    // Glyphs may overhang their advance (bold, italic); keep them inside the opaque rectangle.
    painter.setClipRect(background);
    painter.drawText(QPoint(at.x(), at.y() + metrics.ascent()), op.text);
    painter.restore();
    return background;
}

// Animations write the same few labels again at every step, and laying out a text costs far more
// than copying it: a text on its rectangle of the brush colour is rendered once per font, colours
// and pixel ratio, exactly as it would be drawn in place, and copied after that. A bounded number
// are kept.
const QImage& Chart::RenderedText(const ChartState& state, const QString& text) const
{
    const QFont& font = FontFor(state);
    const qreal ratio = m_picture.devicePixelRatio();
    if (m_textsRatio != ratio) {
        m_texts.clear();
        m_textsRatio = ratio;
    }
    const TextKey key { text, *m_fontKey, state.fontColor, state.brushColor };
    if (const auto known = m_texts.constFind(key); known != m_texts.cend())
        return *known;
    if (m_texts.size() >= kMaxTexts)
        m_texts.clear();
    const QFontMetrics& metrics = *m_fontMetrics;
    const QSize size(metrics.horizontalAdvance(text), metrics.height());
    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(ui::ColorFromBgr(state.brushColor));
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(ui::ColorFromBgr(state.fontColor));
    // Glyphs may overhang their advance (bold, italic); the image keeps them inside the rectangle.
    painter.drawText(QPoint(0, metrics.ascent()), text);
    painter.end();
    return *m_texts.insert(key, std::move(image));
}

QRect Chart::RenderLine(QPainter& painter, const Op& op)
{
    const QPoint from = Project(op.x0, op.y0, op.z0);
    const QPoint to = Project(op.x1, op.y1, op.z0);
    const PixelPen pen(painter, op.state);
    pen.Line(from, to);
    const int spread = pen.Width() / 2 + 1;
    return QRect(from, to).normalized().adjusted(-spread, -spread, spread, spread);
}

QRect Chart::RenderEllipse(QPainter& painter, const Op& op)
{
    const QRect box = QRect(QPoint(op.x0, op.y0), QPoint(op.x1, op.y1)).normalized();
    const QPen pen = PenFor(op.state);
    const int span = std::min(box.width(), box.height()) - 1;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (span <= 2 * pen.width()) {
        // No room inside the outline: the pen covers the whole ellipse, as a dot.
        painter.fillRect(box, pen.color());
    } else {
        painter.translate(0.5, 0.5); // through pixel centres: a one-pixel outline on the pixels
        painter.setPen(pen);
        painter.setBrush(ui::ColorFromBgr(op.state.brushColor));
        painter.drawEllipse(QRectF(box.left(), box.top(), box.width() - 1, box.height() - 1));
    }
    painter.restore();
    const int spread = pen.width() / 2 + 1;
    return box.adjusted(-spread, -spread, spread, spread);
}

const QFont& Chart::FontFor(const ChartState& state) const
{
    FontKey key { state.fontName, state.fontHeight, state.fontBold };
    if (m_fontKey != key) {
        const unsigned style = state.fontBold ? ui::Bold : ui::Regular;
        const int height = state.fontHeight == 0 ? -ui::PixelsForPoints(8) : state.fontHeight;
        const int pixels
            = height < 0 ? -height : PixelSizeForCellHeight(state.fontName, style, height);
        m_font = ui::DesignFont(state.fontName, pixels, style);
        m_fontKey = std::move(key);
        m_fontMetrics.emplace(m_font);
    }
    return m_font;
}

bool Chart::PictureFits() const
{
    const qreal ratio = devicePixelRatioF();
    return m_picture.devicePixelRatio() == ratio
        && m_picture.size() == (QSizeF(size()) * ratio).toSize();
}

// Paints the picture anew: the backdrop, then the logged operations (or, once the log was given
// up, the previous picture rescaled) into an image of the current size and pixel ratio.
void Chart::RebuildPicture() const
{
    EndPainting();
    QImage previous;
    if (!PictureFits()) {
        const qreal ratio = devicePixelRatioF();
        const QSize deviceSize = (QSizeF(size()) * ratio).toSize();
        previous = std::move(m_picture);
        m_picture = QImage();
        if (!deviceSize.isEmpty()) {
            m_picture = QImage(deviceSize, QImage::Format_RGB32);
            m_picture.setDevicePixelRatio(ratio);
        }
    }
    if (m_picture.isNull())
        return;
    QPainter painter(&m_picture);
    PaintBackdrop(painter, size(), m_backdrop);
    if (m_logComplete) {
        for (const Op& op : m_log)
            Render(painter, op);
    } else if (!previous.isNull()) {
        painter.drawImage(QPointF(0, 0), previous);
    }
}

void Chart::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // What the log can draw again is not kept while nobody sees it (a page's surface under the
    // test window is a window's size of memory); a drawing's picture, no longer logged, stays.
    if (m_logComplete && !DrawingRunning()) {
        EndPainting();
        m_picture = QImage();
    }
}

void Chart::paintEvent(QPaintEvent* event)
{
    m_repaintAsked = false;
    EndPainting();
    EnsurePicture();
    QPainter painter(this);
    const QRect area = event->rect();
    const qreal ratio = m_picture.devicePixelRatio();
    painter.drawImage(area, m_picture,
        QRectF(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio));
    if (hasFocus())
        PaintFocusFrame(painter);
}

// Over the picture, never in it: the frame shows only while the surface has the focus. Black dots
// on white read on every backdrop and every drawing under them.
void Chart::PaintFocusFrame(QPainter& painter) const
{
    const QRect frame
        = rect().adjusted(kFocusInset, kFocusInset, -kFocusInset - 1, -kFocusInset - 1);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 0));
    painter.drawRect(frame);
    painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
    painter.drawRect(frame);
    painter.restore();
}

void Chart::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    EnsurePicture();
}

void Chart::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    QWidget::mousePressEvent(event);
}

void Chart::keyPressEvent(QKeyEvent* event)
{
    // Enter and Space are a click, for a surface that takes the focus; a held key clicks once.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if ((event->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) != Qt::NoModifier)
            break;
        event->accept();
        if (!event->isAutoRepeat())
            emit clicked();
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void Chart::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton
        && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        m_pressed = false;
    QWidget::mouseReleaseEvent(event);
    if (click)
        emit clicked();
}

} // namespace canvas

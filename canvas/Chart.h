#pragma once

#include "ui/Colors.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <optional>
#include <vector>

namespace canvas {

// A surface's own painting, under everything drawn on it. The chart is a room seen obliquely: a
// back wall set back by `wallDepth`, a left wall and a floor (the bottom wall) joining it to the
// front plane, all inside the panel, its raised bevel and its border.
struct ChartBackdrop
{
    quint32 panelColor = ui::bgr::ButtonFace;
    // nullopt: a clear back wall, the panel shows through
    std::optional<quint32> backWallColor = ui::bgr::White;
    quint32 sideWallColor = ui::bgr::Silver; // the left and bottom walls
    std::optional<quint32> wallPenColor = ui::bgr::Black; // the walls' edges; nullopt: none
    bool walls3D = true; // false: a flat back wall fills the panel's inside, no side walls
    int wallDepth = 8; // depth of the back wall, in z units
    int bevelWidth = 1; // the panel's raised outer bevel
    int borderWidth = 0; // panel-coloured frame between the bevel and the walls
};

// The drawing state of a surface, changed only by the setters and kept across ClearChart.
struct ChartState
{
    quint32 fontColor = ui::bgr::Black;
    QString fontName = QStringLiteral("Arial");
    // As the toolkit's Font.Height: < 0 the character height, > 0 the cell height, in pixels.
    int fontHeight = -11;
    bool fontBold = false;
    quint32 penColor = ui::bgr::Black;
    int penWidth = 1;
    quint32 brushColor = ui::bgr::White;
};

// A drawing surface standing in for the chart component of the design: it shows only its backdrop
// and what the drawing operations put on it. The picture is retained in an image of
// size() * devicePixelRatioF() pixels, so it survives repaints, hiding and showing, and is
// repainted exactly at a new size or pixel ratio. A hidden surface whose log still holds all it
// shows gives the image back and draws it again when it is next shown. Coordinates are pixels from
// the top-left corner; z is the depth of the oblique projection (Projection.h).
class Chart : public QWidget
{
    Q_OBJECT

public:
    explicit Chart(QWidget* parent = nullptr);
    ~Chart() override;

    void SetBackdrop(const ChartBackdrop& backdrop); // also clears the chart
    const ChartBackdrop& Backdrop() const { return m_backdrop; }

    // Repaints the surface from scratch: the backdrop only, everything drawn before is gone.
    void ClearChart();

    void SetFontColor(quint32 bgr) { m_state.fontColor = bgr; }
    void SetFontSize(int points); // the height becomes -points * 96 / 72, rounded
    void SetFontHeight(int height) { m_state.fontHeight = height; }
    void SetFontStyleBold(bool bold) { m_state.fontBold = bold; }
    void SetFontName(const QString& name) { m_state.fontName = name; }
    void SetPenColor(quint32 bgr) { m_state.penColor = bgr; }
    void SetPenWidth(int width) { m_state.penWidth = width; }
    void SetBrushColor(quint32 bgr) { m_state.brushColor = bgr; }
    const ChartState& State() const { return m_state; }
    int FontSize() const; // in points, from the height, as the toolkit reports it

    // A solid box: front face left..right by top..bottom at depth z0, reaching back to z1; the top
    // and right faces show, in a darker shade of the brush when darkSides is on.
    void DrawBox(int left, int right, int top, int bottom, int z0, int z1, bool darkSides = true);
    // Text with its top-left corner at (x, y), on a rectangle of the brush colour.
    void DrawText(int x, int y, const QString& text);
    void DrawText3D(int x, int y, int z, const QString& text);
    void DrawHLine(int left, int right, int y, int z);
    void DrawVLine(int x, int top, int bottom, int z);
    void DrawLine(int x0, int y0, int x1, int y1);
    void DrawLine3D(int x0, int y0, int x1, int y1, int z);
    // An ellipse inscribed in (x1, y1)..(x2, y2), outlined with the pen and filled with the brush;
    // one too small to have an inside (a 2 x 2 rectangle) is a dot in the pen colour.
    void DrawEllipse(int x1, int y1, int x2, int y2);

    // Operations kept to draw the picture again at a new size or pixel ratio (see kMaxLoggedOps).
    std::size_t LoggedOperations() const { return m_log.size(); }

    // The retained picture, in device pixels.
    const QImage& Picture() const;
    // The colour at a point of the chart (design coordinates); invalid outside it.
    QColor PixelColor(int x, int y) const;

    // How far inside the surface's edge its focus frame runs, clear of the bevel.
    static constexpr int kFocusInset = 3;

signals:
    // A left click, or Enter or Space while the surface has the focus (surfaces that start a
    // drawing take it by Tab).
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Shape : quint8 { Box, Text, Line, Ellipse };
    // One drawing operation with the state it was drawn in, kept so that the picture can be
    // drawn again when the size or the pixel ratio of the surface changes.
    struct Op
    {
        Shape shape = Shape::Box;
        bool darkSides = true;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0, z0 = 0, z1 = 0;
        QString text;
        ChartState state;
    };

public:
    // Past this many operations since the last ClearChart, or at the first operation of a running
    // drawing, the log is dropped and a change of size or pixel ratio rescales the picture instead:
    // a bound on memory (about 100 bytes an operation).
    static constexpr std::size_t kMaxLoggedOps = 50000;

private:
    void Draw(Op op);
    void PaintFocusFrame(QPainter& painter) const;
    void Show(const QRect& area);
    QRect Render(QPainter& painter, const Op& op) const;
    QRect RenderText(QPainter& painter, const Op& op) const;
    static QRect RenderBox(QPainter& painter, const Op& op);
    static QRect RenderLine(QPainter& painter, const Op& op);
    static QRect RenderEllipse(QPainter& painter, const Op& op);
    const QFont& FontFor(const ChartState& state) const;
    // `text` on its opaque rectangle, as RenderText draws it, at the picture's pixel ratio.
    const QImage& RenderedText(const ChartState& state, const QString& text) const;
    void EndPainting() const;
    void DropLog();
    bool PictureFits() const;
    // The picture follows size() at once, also while hidden (when Qt holds resize events back).
    void EnsurePicture() const;
    void RebuildPicture() const;

    ChartBackdrop m_backdrop;
    ChartState m_state;
    mutable QImage m_picture;
    mutable std::optional<QPainter> m_painter; // on m_picture, see Draw
    QSize m_paintedSize; // size() when m_painter was made
    std::vector<Op> m_log;
    bool m_logComplete = true;
    // Animations draw every 5 ms; the screen is updated at most once a frame (kFrameMs).
    void StartFrame();
    QTimer m_frame;
    QRect m_unshown;
    bool m_repaintAsked = false; // an update is asked for and its paint has not come yet
    bool m_pressed = false;

    struct FontKey
    {
        QString name;
        int height = 0;
        bool bold = false;
        bool operator==(const FontKey&) const = default;
    };
    mutable std::optional<FontKey> m_fontKey;
    mutable QFont m_font;
    mutable std::optional<QFontMetrics> m_fontMetrics; // of m_font

    // Texts rendered at the ratio m_textsRatio, by text, font and colours.
    struct TextKey
    {
        QString text;
        FontKey font;
        quint32 fontColor = 0;
        quint32 brushColor = 0;
        bool operator==(const TextKey&) const = default;
        friend size_t qHash(const TextKey& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.text, key.font.name, key.font.height, key.font.bold,
                key.fontColor, key.brushColor);
        }
    };
    mutable QHash<TextKey, QImage> m_texts;
    mutable qreal m_textsRatio = 0;
    static constexpr qsizetype kMaxTexts = 128;
};

} // namespace canvas

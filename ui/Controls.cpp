#include "Controls.h"

#include "Access.h"
#include "Colors.h"
#include "FewColours.h"
#include "Fonts.h"
#include "TextWidth.h"

#include <QEvent>
#include <QFile>
#include <QImageReader>
#include <QLineEdit>
#include <QPainter>
#include <QSvgRenderer>
#include <QValidator>
#include <QXmlStreamReader>
#include <memory>

namespace ui {

Bevel::Bevel(QWidget* parent, Kind kind)
    : QWidget(parent)
    , m_kind(kind)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Bevel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor shadow(128, 128, 128);
    const QColor light(255, 255, 255);
    const QColor& topLeft = m_kind == Lowered ? shadow : light;
    const QColor& bottomRight = m_kind == Lowered ? light : shadow;
    const int r = width() - 1, b = height() - 1;
    p.setPen(topLeft);
    p.drawLine(0, 0, r, 0);
    p.drawLine(0, 0, 0, b);
    p.setPen(bottomRight);
    p.drawLine(0, b, r, b);
    p.drawLine(r, 0, r, b);
}

namespace {

// A picture rendered at build time, at its natural size: ":/prerendered/<path>.png" for
// ":/<path>.svg"; empty if there is none.
QString Prerendered(const QString& resource)
{
    if (!resource.startsWith(QLatin1String(":/")) || !resource.endsWith(QLatin1String(".svg")))
        return {};
    const QString png
        = QStringLiteral(":/prerendered/") + resource.mid(2).chopped(4) + QStringLiteral(".png");
    return QFile::exists(png) ? png : QString();
}

// A reader of the build's own PNG that asks no image plugin: guessing the format would load
// every plugin installed (JPEG, GIF, ICO and the rest) for good.
std::unique_ptr<QImageReader> PngReader(const QString& file)
{
    auto reader = std::make_unique<QImageReader>(file, QByteArrayLiteral("png"));
    reader->setAutoDetectImageFormat(false);
    return reader;
}

} // namespace

Picture::Picture(QWidget* parent, const QString& resource, Mode mode)
    : QWidget(parent)
    , m_resource(resource)
    , m_mode(mode)
    , m_prerendered(Prerendered(resource))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (!m_prerendered.isEmpty()) {
        m_naturalSize = PngReader(m_prerendered)->size();
        m_valid = m_naturalSize.isValid();
        return;
    }
    // Only the size is kept: the parsed picture is read again when it is first painted, which
    // a window's pictures may never be (a result window a student does not open).
    const QSvgRenderer renderer(resource);
    m_valid = renderer.isValid();
    m_naturalSize = renderer.defaultSize();
}

QSize Picture::NaturalSize() const
{
    return m_naturalSize;
}

QString Picture::Title() const
{
    ReadTexts();
    return m_texts->first;
}

QString Picture::Description() const
{
    ReadTexts();
    return m_texts->second;
}

// Only the picture's own texts, the first <title> and <desc> children of the root element.
void Picture::ReadTexts() const
{
    if (m_texts)
        return;
    m_texts.emplace();
    QFile file(m_resource);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QXmlStreamReader xml(&file);
    if (!xml.readNextStartElement())
        return;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("title") && m_texts->first.isEmpty())
            m_texts->first = xml.readElementText().simplified();
        else if (xml.name() == QLatin1String("desc") && m_texts->second.isEmpty())
            m_texts->second = xml.readElementText().simplified();
        else
            xml.skipCurrentElement();
    }
}

void Picture::paintEvent(QPaintEvent*)
{
    if (!m_valid)
        return;
    // Rendering the SVG costs milliseconds; every repaint of a label over the picture needs it,
    // so it is rendered once per size and pixel ratio and copied out after that. The parsed
    // picture is not kept beside its rendering: it is read again only for another size.
    const qreal ratio = devicePixelRatioF();
    const QSize deviceSize = (QSizeF(size()) * ratio).toSize();
    const bool natural = m_mode == Natural || size() == m_naturalSize;
    if (ratio == 1 && natural && !m_prerendered.isEmpty() && m_rendered.size() != deviceSize) {
        const QImage image = PngReader(m_prerendered)->read();
        m_rendered = QImage(deviceSize, QImage::Format_ARGB32_Premultiplied);
        m_rendered.fill(Qt::transparent);
        QPainter(&m_rendered)
            .drawImage(
                QPoint((width() - image.width()) / 2, (height() - image.height()) / 2), image);
    }
    if (m_rendered.size() != deviceSize || m_rendered.devicePixelRatio() != ratio) {
        QSvgRenderer renderer(m_resource);
        QImage image(deviceSize, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        {
            QPainter render(&image);
            if (m_mode == Stretched) {
                renderer.render(&render, QRectF(rect()));
            } else {
                const QSize natural = NaturalSize();
                const QPoint origin(
                    (width() - natural.width()) / 2, (height() - natural.height()) / 2);
                renderer.render(&render, QRectF(QRect(origin, natural)));
            }
        }
        // A window's backdrop is kept as long as the window shows: in few colours if it can be.
        std::optional<QImage> few = InFewColours(image);
        m_rendered = few ? *std::move(few) : std::move(image);
    }
    QPainter(this).drawImage(0, 0, m_rendered);
}

void Picture::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A hidden window keeps no copy of a window's size (see SetKeptWhileHidden).
    if (!m_keptWhileHidden || m_rendered.format() != QImage::Format_Indexed8)
        m_rendered = QImage();
}

void SetTextColor(QWidget* w, quint32 bgr)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, ColorFromBgr(bgr));
    pal.setColor(QPalette::Text, ColorFromBgr(bgr));
    pal.setColor(QPalette::ButtonText, ColorFromBgr(bgr));
    w->setPalette(pal);
}

void SetBackgroundColor(QWidget* w, quint32 bgr)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, ColorFromBgr(bgr));
    pal.setColor(QPalette::Base, ColorFromBgr(bgr));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

namespace {
constexpr char kAutoSize[] = "oks7AutoSize";

// Letters, marks, digits, punctuation, symbols and the space: not the control, format, surrogate,
// private use or unassigned categories, nor the separators that break a line.
bool IsPrintableCharacter(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return QChar::isPrint(c) && category != QChar::Separator_Line
        && category != QChar::Separator_Paragraph;
}

// One character for one (the simple case mapping), so the cursor stays where it was.
class UpperCase : public QValidator
{
public:
    explicit UpperCase(QObject* parent, bool printableOnly = false)
        : QValidator(parent)
        , m_printableOnly(printableOnly)
    {
    }
    State validate(QString& input, int& pos) const override
    {
        if (m_printableOnly)
            DropUnprintable(input, pos);
        for (QChar& c : input)
            c = c.toUpper();
        return Acceptable;
    }

private:
    // The cursor keeps its place among the characters that stay.
    static void DropUnprintable(QString& input, int& pos)
    {
        QString kept;
        kept.reserve(input.size());
        int keptPos = 0;
        for (qsizetype i = 0; i < input.size();) {
            const char32_t c = input.at(i).isHighSurrogate() && i + 1 < input.size()
                    && input.at(i + 1).isLowSurrogate()
                ? QChar::surrogateToUcs4(input.at(i), input.at(i + 1))
                : input.at(i).unicode();
            const qsizetype units = c > 0xffff ? 2 : 1;
            if (IsPrintableCharacter(c))
                kept += input.mid(i, units);
            if (i + units <= pos)
                keptPos = int(kept.size());
            i += units;
        }
        if (kept.size() != input.size()) {
            input = kept;
            pos = keptPos;
        }
    }
    bool m_printableOnly;
};

class CoverWatch : public QObject
{
public:
    explicit CoverWatch(QWidget* cover)
        : QObject(cover)
        , m_cover(cover)
    {
        cover->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_cover && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
            Apply(event->type() == QEvent::Show);
        return false;
    }

private:
    void Apply(bool covered)
    {
        QWidget* parent = m_cover->parentWidget();
        if (!parent)
            return;
        for (QObject* o : parent->children()) {
            if (o == m_cover)
                return; // siblings after it lie above it
            auto* w = qobject_cast<QWidget*>(o);
            if (w && w->geometry().intersects(m_cover->geometry()))
                w->setEnabled(!covered);
        }
    }

    QWidget* m_cover;
};

QRect Fitted(const QLabel* label, const QRect& bounds)
{
    return QRect(bounds.topLeft(), QSize(TextWidth(label), label->sizeHint().height()));
}
} // namespace

int TextWidth(const QLabel* label)
{
    // Where the installed face has the design face's advances, the design's own rule (whole-pixel
    // hinted advances) gives the design's widths; Qt's fractional ones are a pixel or two off.
    if (SharesDesignMetrics(label->font().family()))
        return HintedTextWidth(label->font(), label->text());
    return label->sizeHint().width();
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& bounds,
    const QFont& font, quint32 colorBgr, unsigned flags, Anchors anchors)
{
    const bool autoSize = !(flags & FixedSize);
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    if (autoSize && SharesDesignMetrics(font.family())) {
        // Measured with whole-pixel advances, drawn with them too: Qt's fractional ones can run
        // a pixel past the box ("00:00" takes 33.2 px of its 32).
        QFont hinted = font;
        hinted.setHintingPreference(QFont::PreferFullHinting);
        label->setFont(hinted);
    } else {
        label->setFont(font);
    }
    label->setTextFormat(Qt::PlainText);
    SetTextColor(label, colorBgr);
    Qt::Alignment align = Qt::AlignTop;
    align |= (flags & Centred) ? Qt::AlignHCenter : Qt::AlignLeft;
    label->setAlignment(align);
    label->setWordWrap(flags & WordWrap);
    label->setProperty(kAutoSize, autoSize);
    SetBounds(label, autoSize ? Fitted(label, bounds) : bounds, anchors);
    return label;
}

void SetCaption(QLabel* label, const QString& text)
{
    label->setText(text);
    if (label->property(kAutoSize).toBool())
        MoveAnchored(label, Fitted(label, label->geometry()));
}

void DisableCoveredWhileShown(QWidget* cover)
{
    SetCovering(cover);
    new CoverWatch(cover);
}

void SetUpperCase(QLineEdit* edit)
{
    edit->setValidator(new UpperCase(edit));
}

void SetPrintableUpperCase(QLineEdit* edit)
{
    edit->setValidator(new UpperCase(edit, true));
}

} // namespace ui

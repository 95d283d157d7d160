#pragma once

// Test stand-in for the theory window: its client area with the four empty scroll boxes the
// window makes under its tool bar, and the pages built into them.

#include "theory/PageDesign.h"
#include "theory/TextBlock.h"
#include "theory/TheoryPages.h"
#include "ui/Anchors.h"
#include "ui/Controls.h"
#include "ui/Look.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWidget>
#include <memory>

namespace theory::testing {

// The window's client size at its initial outer size of 539 x 381.
inline constexpr QSize kInitialClient { 531, 354 };

class PagesWindow : public QWidget
{
public:
    PagesWindow()
    {
        resize(kInitialClient);
        for (std::size_t i = 0; i < kLabPages.size(); ++i) {
            auto* box = new QScrollArea(this);
            box->setObjectName(QLatin1String(kLabPages[i].box));
            box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            box->setWidgetResizable(false);
            box->setWidget(new QWidget);
            ui::SetBackgroundColor(box->viewport(), kLabPages[i].color);
            ui::SetBounds(box, QRect(QPoint(6, 48), kLabPages[i].size), ui::kAllSides);
            box->hide();
            m_boxes[i] = box;
        }
        m_pages = std::make_unique<TheoryPages>(m_boxes);
        // Every page, built while hidden as the theory window builds the page it shows.
        for (int lab = 1; lab <= kLabCount; ++lab)
            m_pages->EnsurePage(lab);
    }

    QScrollArea* Box(int lab) const { return m_boxes.at(std::size_t(lab - 1)); }
    TheoryPages& Pages() const { return *m_pages; }
    const PageDesign& Design(int lab) const { return PageOf(lab); }
    quint32 Color(int lab) const { return kLabPages.at(std::size_t(lab - 1)).color; }

    // Shows the window with lab n's page, as the theory window does for the chosen lab.
    void ShowLab(int lab)
    {
        for (int n = 1; n <= kLabCount; ++n)
            Box(n)->setVisible(n == lab);
        show();
        // The scroll bar comes with the posted layout of the shown box.
        QApplication::processEvents();
    }

    template <typename T = QWidget> T* Control(int lab, const char* name) const
    {
        return m_pages->Content(lab)->findChild<T*>(
            QLatin1String(name), Qt::FindDirectChildrenOnly);
    }

    TextBlock* Block(int lab, const char* name) const { return Control<TextBlock>(lab, name); }

    // Resizes the window so that lab n's reference text block becomes `width` wide.
    void SetReferenceWidth(int lab, int width)
    {
        const int now = Control(lab, Design(lab).reference)->width();
        resize(this->width() + width - now, height());
    }

private:
    std::array<QScrollArea*, kLabCount> m_boxes {};
    std::unique_ptr<TheoryPages> m_pages;
};

} // namespace theory::testing

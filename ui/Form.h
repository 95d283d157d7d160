#pragma once

#include <QDialog>

class QEventLoop;

namespace ui {

// The frame the design's outer sizes include: borders and caption bar.
inline constexpr QSize kFrame { 8, 27 };

enum BorderIcon : unsigned {
    CloseBox = 0,
    MinimizeBox = 1,
    MaximizeBox = 2,
};

// A window of the program: one design colour, design sizes, centred on the screen when first
// shown, and modal showing that survives the window being hidden while it is shown (the theory
// window hides itself while the test runs, which must not end its modal showing).
class Form : public QDialog
{
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);

    // Outer design size (frame included) and client size.
    void SetOuterSize(int width, int height);
    void SetClientSize(int width, int height);
    // A sizeable window cannot be made smaller than this outer size, below which its design
    // layout breaks.
    void SetMinimumOuterSize(int width, int height);
    void SetColor(quint32 bgr);
    void SetBorder(bool sizeable, unsigned icons);

    // Shows the window modally and returns when it is closed; hiding it does not end the showing.
    int ShowModal();
    bool InModalShowing() const { return m_modalLoop != nullptr; }

    // Centres the outer frame on the screen; done once by itself on the first show.
    void CentreOnScreen();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QEventLoop* m_modalLoop = nullptr;
    bool m_placed = false;
};

} // namespace ui

#pragma once

#include "ui/Form.h"

namespace ui {
struct WindowDesign;
}

// The about window: the program, its subject and its authors.
class TFormAbout : public ui::Form
{
    Q_OBJECT
public:
    explicit TFormAbout(QWidget* parent = nullptr);
};

extern TFormAbout* FormAbout;

const ui::WindowDesign& FormAboutDesign();

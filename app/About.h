#pragma once

#include "ui/Form.h"

// The about window: the program, its subject and its authors.
class TFormAbout : public ui::Form
{
    Q_OBJECT
public:
    explicit TFormAbout(QWidget* parent = nullptr);
};

extern TFormAbout* FormAbout;

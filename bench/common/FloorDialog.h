#pragma once

// The floor programs' window: a bare Qt dialog with a label and a button, so that a figure of the
// program can be read beside what Qt itself costs on the same display in the same run.

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace bench {

inline void FillFloorDialog(QDialog& dialog)
{
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Hello"), &dialog));
    layout->addWidget(new QPushButton(QStringLiteral("OK"), &dialog));
}

} // namespace bench

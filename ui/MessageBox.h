#pragma once

#include <QString>

class QWidget;

namespace ui {

enum class MessageKind { Warning, Confirmation };

// The toolkit's standard message box: the kind's icon and caption ("Warning", "Confirm") and one
// OK button. Returns when it is dismissed.
void MessageDlg(const QString& text, MessageKind kind, QWidget* parent = nullptr);

QString MessageCaption(MessageKind kind);
// The name a screen reader says for the box: "Предупреждение", "Подтверждение".
QString MessageSpokenCaption(MessageKind kind);

} // namespace ui

#pragma once

#include <QString>

class QWidget;

namespace ui {

// Marks for the program's accessible interfaces (app/Accessibility), kept on the widgets
// themselves so that every window can set them without knowing the interfaces.

// While `panel` is shown it covers the siblings under it that it overlaps, and all they hold: a
// screen reader is told they are not showing (DisableCoveredWhileShown marks its cover so).
void SetCovering(QWidget* panel);
bool IsCovering(const QWidget* w);
// Whether something shown lies over `w` (or over one of its parents) and covers it.
bool IsCovered(const QWidget* w);

// `part` shows a piece of the text `reader` speaks whole (a counter's number beside its caption):
// it is not exposed on its own.
void SetReadAsPartOf(QWidget* part, QWidget* reader);
bool IsReadAsPart(const QWidget* w);

// Has a screen reader say `text` now, wherever the focus is: a notification in `window`, shown
// anew for each message. Only while an assistive technology listens; otherwise nothing happens.
void Announce(QWidget* window, const QString& text);
bool IsAnnouncement(const QWidget* w);

// A control's caption as a screen reader should say it: mnemonic marks gone, runs of spaces one,
// and Russian words in Cyrillic letters (SpokenRussian).
QString SpokenText(const QString& caption);

// `text` with the Latin letters that look like Cyrillic ones written in Cyrillic where they stand
// for Russian: inside a word that holds a Cyrillic letter ("Kaким", "ЗHСЕ", "ПСa"), a short
// lower-case word of look-alikes only in a Russian text ("Bce", "c"), and a 3 before a Cyrillic
// capital ("3ПCE"). Latin designations stay (MSU, CK, SLS=0001, the b of "ПСb"). A screen reader
// reads a Latin letter by its English name.
QString SpokenRussian(const QString& text);

} // namespace ui

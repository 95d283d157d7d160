#pragma once

#include <QString>

class QCommandLineParser;

// oks7 --export-moodle-xml DIR: the four banks as lab1.xml ... lab4.xml, with their pictures (drawn
// by the widgets' code: it needs a GUI application object, on the offscreen platform).
int RunExportMoodleXml(const QString& dir, const QCommandLineParser& parser);
// oks7 --export-gift DIR: the four banks as lab1.gift.txt ... lab4.gift.txt.
int RunExportGift(const QString& dir, const QCommandLineParser& parser);
// oks7 --export-pcap DIR: the signal units of every animation, one pcapng file an animation (the
// animations play on surfaces never shown: a GUI application object, on the offscreen platform).
int RunExportPcap(const QString& dir, const QCommandLineParser& parser);

#pragma once

// oks7 --export-moodle-xml DIR: the four banks as lab1.xml ... lab4.xml, with their pictures.
int RunExportMoodleXml(int argc, char* argv[]);
// oks7 --export-gift DIR: the four banks as lab1.gift.txt ... lab4.gift.txt.
int RunExportGift(int argc, char* argv[]);
// oks7 --export-pcap DIR: the signal units of every animation, one pcapng file an animation.
int RunExportPcap(int argc, char* argv[]);

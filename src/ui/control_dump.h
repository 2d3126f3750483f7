// What the window shows, as text: the windowing platform's name ("platform=xcb"), its title
// ("title=Untitled* - Murmitron"), one
// "name=value" line per control (read from the widget, not from the store) and per value label,
// then one "error=text" line per error reported. Lets a
// script or test check a running program without looking at the screen.
#pragma once

#include <QString>
#include <QStringList>

namespace murmitron {

class MainWindow;

QString DescribeControls(const MainWindow& window, const QStringList& errors);
// One "NAME.geometry=x,y,w,h" line per named widget, in the window's coordinates as laid out on
// its page, and one "NAME.page=K" line (K counts the pages from 0, -1 for the parts around them).
// Each page is shown in turn to lay it out, then the page shown before is shown again.
QString DescribeGeometry(MainWindow& window);
// Writes DescribeControls and DescribeGeometry as UTF-8 to path; false when the file cannot be
// written.
bool WriteControlDump(MainWindow& window, const QStringList& errors, const QString& path);

}  // namespace murmitron

// What the program sets on its QApplication before the first window:
// name, desktop entry, icon, typeface, the look of group boxes, and that
// only the main window's close ends it.
#pragma once

void setUpApplication();

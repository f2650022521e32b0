#pragma once
// The menu bar's layout and keyboard: how tall the bar must be to show every item of a main
// menu in a window of a given width (items that do not fit wrap to further rows), and the bar
// taken by the keyboard. F10 or a lone Alt (pressed and let go with no other key between)
// highlights the first item of the active form's bar; Left and Right move the highlight, Enter,
// Down, Up or an item's "&" letter drop it down, Esc, Alt or F10 leave the bar, and so does a
// mouse press. Left and Right in a dropped-down list close it and drop down the neighbouring
// item instead (Right only when the highlighted entry opens no submenu).

#include "platform/gui/Forms.h"

class TMainMenu;
class TMenuItem;

// The rows (SM_CYMENU each) that the menu's visible top items take in a bar width pixels wide;
// 0 without a visible item.
int MenuBarHeight(const TMainMenu* menu, int width);

// Highlights the form's first enabled bar item as F10 does; false when the form shows no bar.
bool SelectMenuBar(TCustomForm* form);
// The item the keyboard highlights on the form's bar; nullptr when the bar is not selected.
TMenuItem* SelectedMenuBarItem(const TCustomForm* form);
// Leaves the bar: no item highlighted any more.
void LeaveMenuBar();
// While a bar item's list is dropped down: closes it and drops down the item to the left
// (direction -1) or to the right (+1) of it. A menu-bar hook calls it to act as those keys.
void MoveMenuBarDropDown(int direction);

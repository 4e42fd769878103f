// The host's dialog manager: dialogs with one message callback, run-time items, alerts.
// Declared here under the names the add-on uses; the host (here: hostsim) implements them.
//
// Ids, coordinates and sizes are 16-bit. Every dialog call takes the dialog id first and,
// for an item call, the item id second. Narrow texts are in the host's ANSI code page.
#pragma once
#include <cstdint>

#include "host/lib/memory.h"

// The callback's user data is handed back exactly as given when the dialog was opened.
using DGUserData = intptr_t;
using DGMessageData = int64_t;

// (message code, dialog id, item id, user data, message data) -> answer.
using DGDialCallBack = int16_t (*)(int16_t message, int16_t dialog, int16_t item,
                                   DGUserData user_data, DGMessageData msg_data);

// The message codes whose meaning both sides share; the others only select a handler.
constexpr int16_t DG_MSG_INIT = 1;   // the first message; it carries the new dialog id
constexpr int16_t DG_MSG_CLOSE = 3;  // the last; its item is the answer that ended the dialog
constexpr int16_t DG_MSG_CLICK = 4;  // a click on the item
// The item of the click by which the host closes a dialog its own way.
constexpr int16_t DG_CLOSE_ITEM = -1;

// An opaque identifier of a dockable palette, passed on unchanged.
struct DGPaletteId {
  unsigned char bytes[16];
};

// The dialog's unit record, as the host gives it.
struct DGUnitData {
  unsigned char bytes[56];
};

// Where the mouse is, as the host reports it: dialog id, item id, x and y (16-bit each, in this
// order), then eight reserved bytes.
struct DGMousePosData {
  unsigned char bytes[16];
};

// The host's image value, passed at full width.
using DGImage = intptr_t;

// Alert kinds the add-on passes.
constexpr int16_t DG_ALERT_ERROR = -1;
constexpr int16_t DG_ALERT_WARNING = -2;
constexpr int16_t DG_ALERT_INFORMATION = -3;

// ---- Dialogs ----

// Runs a dialog built from the resource (0: an empty dialog) and returns only after every message
// has been sent through the callback. A click answer that is not 0 ends the run and is answered.
HOST_LIB int16_t DGModalDialog(int16_t resource_id, DGDialCallBack callback, DGUserData user_data);
// Open a modeless dialog or a dockable palette; answer the new dialog id, 0 on failure.
HOST_LIB int16_t DGModelessInit(int16_t resource_id, DGDialCallBack callback, DGUserData user_data,
                                int16_t show);
HOST_LIB int16_t DGCreateDockablePalette(int16_t resource_id, DGDialCallBack callback,
                                         DGUserData user_data, const DGPaletteId* palette);
HOST_LIB void DGBeginProcessEvents(int16_t dialog);
HOST_LIB void DGShowModelessDialog(int16_t dialog, int16_t refer);
HOST_LIB void DGHideModelessDialog(int16_t dialog);
HOST_LIB void DGModelessClose(int16_t dialog);
HOST_LIB void DGActivateModelessDialog(int16_t dialog);
HOST_LIB void DGAbortModalDialog(int16_t dialog);
// 1 visible, 0 hidden.
HOST_LIB int16_t DGIsModelessDialogVisible(int16_t dialog);
HOST_LIB void DGSetModelessDialogStatus(int16_t dialog, int16_t status);
HOST_LIB int16_t DGGetModelessDialogStatus(int16_t dialog);
// The dialog id itself while the dialog is open, else 0.
HOST_LIB int16_t DGIsDialogOpen(int16_t dialog);
// The dialog id of the page at an index of a tab control item.
HOST_LIB int16_t DGTabControlGetTabPageId(int16_t dialog, int16_t tab_control, int16_t index);

// Shows an alert; null texts are left out. Answers the button that closed it, 1 for the first.
HOST_LIB int16_t DGAlert(int16_t kind, const char* title, const char* large_text,
                         const char* small_text, const char* button1, const char* button2,
                         const char* button3);

// Alerts of the add-on's resources ('GALR': kind, title, text and up to three buttons), read
// from the active resource module. DGResAlertParam puts its first text in for "%s" in the alert's
// texts; the add-on's alerts use no other. Both answer the button pressed, 1 for the first, and 0
// when the alert is not there.
HOST_LIB int16_t DGResAlert(int16_t resource_id);
HOST_LIB int16_t DGResAlertParam(int16_t resource_id, const char* param1, const char* param2,
                                 const char* param3, const char* param4);

// ---- Items ----

// Answers the new item's id.
HOST_LIB int16_t DGAppendDialogItem(int16_t dialog, int16_t type, int16_t subtype, int16_t code,
                                    int16_t x, int16_t y, int16_t width, int16_t height);

HOST_LIB void DGEnableItem(int16_t dialog, int16_t item);
HOST_LIB void DGDisableItem(int16_t dialog, int16_t item);
HOST_LIB int16_t DGIsItemEnabled(int16_t dialog, int16_t item);
HOST_LIB void DGShowItem(int16_t dialog, int16_t item);
HOST_LIB void DGHideItem(int16_t dialog, int16_t item);
// 1 visible, 0 hidden, -1 no such item.
HOST_LIB int16_t DGIsItemVisible(int16_t dialog, int16_t item);
HOST_LIB void DGRedrawItem(int16_t dialog, int16_t item);
HOST_LIB void DGSetFocus(int16_t dialog, int16_t item);
HOST_LIB void DGEnableMessage(int16_t dialog, int16_t item, int16_t message, int16_t reserved);

HOST_LIB void DGMoveItem(int16_t dialog, int16_t item, int16_t dx, int16_t dy);
HOST_LIB void DGGrowItem(int16_t dialog, int16_t item, int16_t dw, int16_t dh);
HOST_LIB void DGMoveGrowItem(int16_t dialog, int16_t item, int16_t dx, int16_t dy, int16_t dw,
                             int16_t dh);
HOST_LIB void DGBeginMoveGrowItems(int16_t dialog);
HOST_LIB void DGEndMoveGrowItems(int16_t dialog);
// The item's edges; false, with the outputs untouched, when there is no such item.
HOST_LIB bool DGGetItemRect(int16_t dialog, int16_t item, int16_t* left, int16_t* top,
                            int16_t* right, int16_t* bottom);

HOST_LIB int32_t DGGetItemValLong(int16_t dialog, int16_t item);
HOST_LIB void DGSetItemValLong(int16_t dialog, int16_t item, int32_t value);
HOST_LIB void DGSetItemMinLong(int16_t dialog, int16_t item, int32_t value);
HOST_LIB void DGSetItemMaxLong(int16_t dialog, int16_t item, int32_t value);
HOST_LIB double DGGetItemValDouble(int16_t dialog, int16_t item);
HOST_LIB void DGSetItemValDouble(int16_t dialog, int16_t item, double value);
HOST_LIB void DGSetItemMinDouble(int16_t dialog, int16_t item, double value);
HOST_LIB void DGSetItemMaxDouble(int16_t dialog, int16_t item, double value);
// The checked item of a radio group, 0 when none is checked.
HOST_LIB int16_t DGGetCheckedRadio(int16_t dialog, int16_t group);
HOST_LIB void DGSelectRadio(int16_t dialog, int16_t item);

// Without a buffer: the text's length in bytes, terminator included. With one: copies at most
// size - 1 bytes and the terminator and answers the bytes written; 0 when there is no such item.
HOST_LIB int32_t DGGetItemText(int16_t dialog, int16_t item, char* buffer, int32_t size);
HOST_LIB void DGSetItemText(int16_t dialog, int16_t item, const char* text);
HOST_LIB void DGSetItemFont(int16_t dialog, int16_t item, int16_t font);
HOST_LIB void DGSetItemImageId(int16_t dialog, int16_t item, int16_t image_id);
HOST_LIB int16_t DGGetItemImageId(int16_t dialog, int16_t item);
HOST_LIB void DGSetItemImage(int16_t dialog, int16_t item, DGImage image);
HOST_LIB DGImage DGGetItemImage(int16_t dialog, int16_t item);

// ---- The dialog window ----

HOST_LIB void DGGetDialogSize(int16_t dialog, int16_t kind, int16_t* width, int16_t* height);
HOST_LIB void DGSetDialogSize(int16_t dialog, int16_t kind, int16_t width, int16_t height,
                              int16_t anchor, bool redraw);
HOST_LIB void DGSetDialogMinSize(int16_t dialog, int16_t kind, int16_t width, int16_t height);
HOST_LIB void DGGetDialogPosition(int16_t dialog, int16_t kind, int16_t coordinates, int16_t* x,
                                  int16_t* y);
HOST_LIB void DGSetDialogPosition(int16_t dialog, int16_t kind, int16_t coordinates, int16_t x,
                                  int16_t y);
HOST_LIB void DGMoveDialog(int16_t dialog, int16_t dx, int16_t dy);
// As DGGetItemText with a buffer.
HOST_LIB int32_t DGGetDialogTitle(int16_t dialog, char* buffer, int32_t size);
HOST_LIB void DGSetDialogTitle(int16_t dialog, const char* title);
HOST_LIB DGUnitData DGGetUnit(int16_t dialog);
HOST_LIB void DGGetMousePosition(int16_t dialog, DGMousePosData* position);
// The rectangle of the monitor that holds the given rectangle, written over it.
HOST_LIB void DGGetMonitorRectFromRect(int16_t* left, int16_t* top, int16_t* right,
                                       int16_t* bottom);

// ---- List boxes ----
// Rows count from 1; a row position of -1 is the end (insertion) or the last row (deletion), and
// deleting row 0 deletes every row. Columns are the tab fields, counted from 1.
//
// Text reads of list rows, tree items and pop-up entries share one rule: without a buffer they
// answer the text's length without the terminator; with one they copy at most `size` bytes and
// a terminator after them (the buffer holds size + 1) and answer the bytes copied.

HOST_LIB int16_t DGListGetItemWidth(int16_t dialog, int16_t item);
// `tabs` is an array of `count` host::list_tab records.
HOST_LIB void DGListSetTabData(int16_t dialog, int16_t item, int16_t count, const void* tabs);
HOST_LIB void DGListSetTabFieldCount(int16_t dialog, int16_t item, int16_t count);
HOST_LIB int16_t DGListGetItemCount(int16_t dialog, int16_t item);
HOST_LIB void DGListInsertItem(int16_t dialog, int16_t item, int16_t row);
HOST_LIB void DGListDeleteItem(int16_t dialog, int16_t item, int16_t row);
HOST_LIB void DGListSetTabItemText(int16_t dialog, int16_t item, int16_t row, int16_t column,
                                   const char* text);
HOST_LIB int32_t DGListGetTabItemText(int16_t dialog, int16_t item, int16_t row, int16_t column,
                                      char* buffer, int32_t size);
HOST_LIB void DGListSetTabItemIconId(int16_t dialog, int16_t item, int16_t row, int16_t column,
                                     int16_t icon);
HOST_LIB int16_t DGListGetTabItemIconId(int16_t dialog, int16_t item, int16_t row, int16_t column);
// The first selected row from `row` on, 0 when there is none.
HOST_LIB int16_t DGListGetSelected(int16_t dialog, int16_t item, int16_t row);
HOST_LIB void DGListSelectItem(int16_t dialog, int16_t item, int16_t row);
HOST_LIB int16_t DGListGetSelCount(int16_t dialog, int16_t item);
HOST_LIB void DGListSetItemStatus(int16_t dialog, int16_t item, int16_t row, int16_t status);
HOST_LIB int16_t DGListGetItemStatus(int16_t dialog, int16_t item, int16_t row);
HOST_LIB DGUserData DGListGetItemUserData(int16_t dialog, int16_t item, int16_t row);
HOST_LIB void DGListSetItemUserData(int16_t dialog, int16_t item, int16_t row, DGUserData value);
// Colour components red, green, blue.
HOST_LIB void DGListSetItemBackgroundColor(int16_t dialog, int16_t item, int16_t row, uint16_t red,
                                           uint16_t green, uint16_t blue);
HOST_LIB void DGListSetItemStyle(int16_t dialog, int16_t item, int16_t row, int16_t style);

// ---- Tree views ----
// Items are 32-bit ids: 0 the root, -1 none.

constexpr int16_t DG_TVG_NEXT = 1;       // the next sibling
constexpr int16_t DG_TVG_PARENT = 3;     // the parent
constexpr int16_t DG_TVG_CHILD = 4;      // the first child
constexpr int32_t DG_TV_FIRST = -65535;  // 0xFFFF0001: insert first among the parent's children
constexpr int32_t DG_TV_LAST = -65534;   // 0xFFFF0002: insert last
constexpr int32_t DG_TV_NO_ITEM = -1;

HOST_LIB int32_t DGTreeViewGetItem(int16_t dialog, int16_t item, int32_t tree_item,
                                   int16_t relation);
// Inserts under `parent` at `place` (DG_TV_FIRST, DG_TV_LAST or after a child); answers the new
// item's id, -1 when nothing was inserted.
HOST_LIB int32_t DGTreeViewInsertItem(int16_t dialog, int16_t item, int32_t parent, int32_t place);
// Deletes the item with its subtree; item 0 clears the tree.
HOST_LIB void DGTreeViewDeleteItem(int16_t dialog, int16_t item, int32_t tree_item);
HOST_LIB int32_t DGTreeViewGetItemText(int16_t dialog, int16_t item, int32_t tree_item,
                                       char* buffer, int32_t size);
HOST_LIB void DGTreeViewSetItemText(int16_t dialog, int16_t item, int32_t tree_item,
                                    const char* text);
HOST_LIB int16_t DGTreeViewGetItemIconId(int16_t dialog, int16_t item, int32_t tree_item,
                                         int16_t kind);
HOST_LIB void DGTreeViewSetItemIconId(int16_t dialog, int16_t item, int32_t tree_item, int16_t kind,
                                      int16_t icon);
HOST_LIB void DGTreeViewSetItemColor(int16_t dialog, int16_t item, int32_t tree_item, uint16_t red,
                                     uint16_t green, uint16_t blue);
HOST_LIB DGUserData DGTreeViewGetItemUserData(int16_t dialog, int16_t item, int32_t tree_item);
HOST_LIB void DGTreeViewSetItemUserData(int16_t dialog, int16_t item, int32_t tree_item,
                                        DGUserData value);
HOST_LIB void DGTreeViewExpandItem(int16_t dialog, int16_t item, int32_t tree_item);
HOST_LIB void DGTreeViewSelectItem(int16_t dialog, int16_t item, int32_t tree_item);
HOST_LIB void DGTreeViewDeselectItem(int16_t dialog, int16_t item, int32_t tree_item);
HOST_LIB int32_t DGTreeViewGetSelCount(int16_t dialog, int16_t item);
// Writes at most `count` selected ids, in tree order; answers how many it wrote.
HOST_LIB int32_t DGTreeViewGetSelItems(int16_t dialog, int16_t item, int32_t* ids, int32_t count);
HOST_LIB void DGTreeViewDisableDraw(int16_t dialog, int16_t item);
HOST_LIB void DGTreeViewEnableDraw(int16_t dialog, int16_t item);

// ---- Pop-ups ----
// Entries count from 1; the item's long value (DGGetItemValLong) is the selected entry.

HOST_LIB int16_t DGPopUpGetItemCount(int16_t dialog, int16_t item);
// Before `row`; -1 (or any row past the last) appends.
HOST_LIB void DGPopUpInsertItem(int16_t dialog, int16_t item, int16_t row);
HOST_LIB void DGPopUpDeleteItem(int16_t dialog, int16_t item, int16_t row);
HOST_LIB void DGPopUpSetItemText(int16_t dialog, int16_t item, int16_t row, const char* text);
HOST_LIB int32_t DGPopUpGetItemText(int16_t dialog, int16_t item, int16_t row, char* buffer,
                                    int32_t size);
HOST_LIB void DGPopUpSetItemIconId(int16_t dialog, int16_t item, int16_t row, int16_t icon);
HOST_LIB int16_t DGPopUpGetItemIconId(int16_t dialog, int16_t item, int16_t row);
HOST_LIB void DGPopUpSetItemUserData(int16_t dialog, int16_t item, int16_t row, DGUserData value);
HOST_LIB DGUserData DGPopUpGetItemUserData(int16_t dialog, int16_t item, int16_t row);

// ---- Tab pages and drawing ----

// The rectangle of a page of a tab control, in the owner's item coordinates.
HOST_LIB void DGGetTabPageRect(int16_t dialog, int16_t* left, int16_t* top, int16_t* right,
                               int16_t* bottom);
// The host's font for a font type, a Windows font handle the host keeps.
HOST_LIB void* DGFontTypeToFont(int16_t font_type);

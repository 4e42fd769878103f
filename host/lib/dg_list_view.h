// The host dialog manager's list views, pop-up selection and push menus.
// Declared here under the names the add-on uses; the host (here: hostsim) implements them.
//
// List-view rows count from 1; row -1 is the last row (the end for insertion), row 0 every row
// for deletion. Text reads without a buffer answer the length with the terminator; with one they
// copy at most size - 1 bytes and the terminator and answer the bytes copied.
#pragma once
#include <cstdint>

#include "host/lib/dg.h"

// ---- List views ----

HOST_LIB int16_t DGListViewGetItemCount(int16_t dialog, int16_t item);
HOST_LIB void DGListViewDisableDraw(int16_t dialog, int16_t item);
HOST_LIB void DGListViewEnableDraw(int16_t dialog, int16_t item);
// The first selected row from `from` on, 0 when there is none.
HOST_LIB int16_t DGListViewGetSelected(int16_t dialog, int16_t item, int16_t from);
HOST_LIB void DGListViewSelectItem(int16_t dialog, int16_t item, int16_t row);
HOST_LIB void DGListViewDeselectItem(int16_t dialog, int16_t item, int16_t row);
HOST_LIB void DGListViewInsertItem(int16_t dialog, int16_t item, int16_t row);
HOST_LIB void DGListViewDeleteItem(int16_t dialog, int16_t item, int16_t row);
HOST_LIB void DGListViewSetItemText(int16_t dialog, int16_t item, int16_t row, const char* text);
HOST_LIB int32_t DGListViewGetItemText(int16_t dialog, int16_t item, int16_t row, char* buffer,
                                       int32_t size);
// Pointer-wide, never freed by the host.
HOST_LIB void DGListViewSetItemUserData(int16_t dialog, int16_t item, int16_t row,
                                        DGUserData value);
HOST_LIB DGUserData DGListViewGetItemUserData(int16_t dialog, int16_t item, int16_t row);
// A picture of kind -1 to 2; kind 2 is a bitmap information header, read at the call.
HOST_LIB void DGListViewSetItemImage(int16_t dialog, int16_t item, int16_t row, int16_t kind,
                                     DGImage image);
HOST_LIB DGImage DGListViewGetItemImage(int16_t dialog, int16_t item, int16_t row);
// An image resource (kind 3) or icon (kind 4) by id.
HOST_LIB void DGListViewSetItemImageId(int16_t dialog, int16_t item, int16_t row, int16_t kind,
                                       int16_t id);
HOST_LIB int16_t DGListViewGetItemImageId(int16_t dialog, int16_t item, int16_t row);
// An index into the list's shared image.
HOST_LIB void DGListViewSetItemImageIndex(int16_t dialog, int16_t item, int16_t row, int16_t index);
HOST_LIB void DGListViewSetItemOwnerDrawFlag(int16_t dialog, int16_t item, int16_t row);
HOST_LIB void DGListViewSetItemStyle(int16_t dialog, int16_t item, int16_t row, int16_t style);
// Colour components red, green, blue.
HOST_LIB void DGListViewSetItemColor(int16_t dialog, int16_t item, int16_t row, uint16_t red,
                                     uint16_t green, uint16_t blue);
HOST_LIB void DGListViewSetItemSize(int16_t dialog, int16_t item, int16_t width, int16_t height);
HOST_LIB void DGListViewGetItemSize(int16_t dialog, int16_t item, int16_t* width, int16_t* height);
// The list's shared image (kind and data as DGListViewSetItemImage takes them), 0 for none.
HOST_LIB void DGListViewSetImage(int16_t dialog, int16_t item, int16_t kind, DGImage image,
                                 int16_t first, int16_t second);
HOST_LIB DGImage DGListViewGetImage(int16_t dialog, int16_t item);
// The two counts of the shared image's layout.
HOST_LIB void DGListViewGetImageLayout(int16_t dialog, int16_t item, int16_t* first,
                                       int16_t* second);

// ---- Pop-up selection ----

HOST_LIB int16_t DGPopUpGetSelected(int16_t dialog, int16_t item);
HOST_LIB void DGPopUpSelectItem(int16_t dialog, int16_t item, int16_t row);

// ---- Push menus ----
// Entries count from 1.

HOST_LIB int16_t DGPushMenuGetItemCount(int16_t dialog, int16_t item);
HOST_LIB void DGPushMenuSelectItem(int16_t dialog, int16_t item, int16_t row);
HOST_LIB int16_t DGPushMenuGetSelected(int16_t dialog, int16_t item);

// The rectangle of a tab control's page, and the host's fonts for drawing.
#include "host/lib/dg.h"
#include "hostsim/dialogs/manager.h"
#include "hostsim/core/library_call.h"
#include "hostsim/system/gdi.h"

namespace hostsim::dg {

// An unknown id is ignored. A rectangle set here takes precedence over the tab control's own in
// DGGetTabPageRect.
void set_tab_page_rect(int16_t page, int16_t left, int16_t top, int16_t right, int16_t bottom) {
  if (dialog_state* d = detail::find_mut(page)) d->page_rect = {left, top, right, bottom};
}

}  // namespace hostsim::dg

using namespace hostsim::dg;
using namespace hostsim::dg::detail;
using hostsim::library_call;

void DGGetTabPageRect(int16_t dialog, int16_t* left, int16_t* top, int16_t* right,
                      int16_t* bottom) {
  auto call = dg_call(library_call::no_failure{}, "DGGetTabPageRect", dialog);
  const dialog_state* page = find_mut(dialog);
  // This and the later early return leave the caller's four values unwritten.
  if (!page || page->kind != dialog_kind::page) return;
  std::array<int16_t, 4> r{};
  if (page->page_rect) {
    r = *page->page_rect;
  } else {
    // The page fills its tab control item.
    const dialog_state* owner = find_mut(page->owner);
    // The page knows its owner but not its tab control, so the owner's page map is searched by id;
    // the first half of the matching key is the control's item number.
    const item_state* tab = nullptr;
    if (owner)
      for (const auto& [key, id] : owner->pages)
        if (id == dialog) tab = owner->item(key.first);
    if (!tab) return;
    r = {tab->left, tab->top, tab->right, tab->bottom};
  }
  // Each output may be null when the caller does not need that side.
  if (left) *left = r[0];
  if (top) *top = r[1];
  if (right) *right = r[2];
  if (bottom) *bottom = r[3];
}

void* DGFontTypeToFont(int16_t font_type) {
  auto call = dg_call("DGFontTypeToFont", font_type);
  if (call.failed()) return nullptr;
  return hostsim::gdi::shared(hostsim::gdi::kind::font, font_type);
}

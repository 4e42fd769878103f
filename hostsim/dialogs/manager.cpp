/*
 * Keeps the simulated dialogs in one shared state and carries messages from scripts to the
 * add-on's callbacks. A dialog is built by create from a resource, receives messages through
 * send_to, and leaves through finish, or through unwind_guard when an exception cuts it short. Tab
 * pages are dialogs too: page_id makes them on first use, they draw ids from the same counter, and
 * they go when their owner goes. What happens is written to a transcript by note, while error
 * fills a separate list.
 */
#include "hostsim/dialogs/manager.h"

#include <algorithm>
#include <cstring>

#include "hostsim/core/cp1252.h"
#include "hostsim/core/faults.h"
#include "hostsim/core/host.h"

namespace hostsim::dg::detail {

state& st() {
  // Built on first use and shared by all callers, so state carries over from one dialog to the
  // next.
  static state s;
  return s;
}

void note(std::string line, const char* kind) {
  // Converted once, before the line goes to both places, so callers pass text in the host's code
  // page. The current host gets its copy first, because the last line moves the string away.
  line = cp1252::to_utf8(line);
  if (Host* h = Host::current()) h->add_to_transcript(kind, line);
  st().transcript.push_back(std::move(line));
}
// Kept out of the transcript and stored without conversion.
void error(std::string line) { st().errors.push_back(std::move(line)); }

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// Dialogs are held by pointer, so the result remains good while others are added, but not after
// this one is finished.
dialog_state* find_mut(int16_t id) {
  auto it = st().dialogs.find(id);
  return it == st().dialogs.end() ? nullptr : it->second.get();
}

item_state* item_mut(int16_t dialog, int16_t item) {
  dialog_state* d = find_mut(dialog);
  if (!d) return nullptr;
  for (auto& i : d->items)
    if (i.id == item) return &i;
  return nullptr;
}

namespace {

const char* kind_name(dialog_kind k) {
  switch (k) {
    case dialog_kind::modal:
      return "modal";
    case dialog_kind::modeless:
      return "modeless";
    case dialog_kind::palette:
      return "palette";
    case dialog_kind::page:
      return "page";
  }
  return "?";
}

// Dialogs and pages share this counter, so a page id can be used wherever a dialog id is expected.
int16_t new_id() { return st().next_id++; }

}  // namespace

// Resource 0 gives an empty dialog of the default size. An unknown resource records an error and
// returns null. The caller gets a plain pointer; the state owns the dialog.
dialog_state* create(dialog_kind kind, int16_t resource_id, DGDialCallBack cb, DGUserData ud) {
  auto d = std::make_unique<dialog_state>();
  d->id = new_id();
  d->resource_id = resource_id;
  d->kind = kind;
  d->callback = cb;
  d->user_data = ud;
  d->left = default_left;
  d->top = default_top;
  d->width = empty_dialog_width;
  d->height = empty_dialog_height;
  if (resource_id != 0) {
    // A test's own definition first, then the active module's.
    std::optional<dialog_template> from_module;
    auto r = st().resources.find(resource_id);
    if (r == st().resources.end()) from_module = module_resource(resource_id);
    if (r == st().resources.end() && !from_module) {
      error("dialog resource " + std::to_string(resource_id) + " does not exist");
      // Gives back the id drawn above, so a failed attempt leaves no gap in the numbering.
      --st().next_id;
      return nullptr;
    }
    const dialog_template& t = from_module ? *from_module : r->second;
    d->title = t.title;
    d->width = t.width;
    d->height = t.height;
    for (const item_template& it : t.items) {
      item_state i;
      // Items are numbered from 1 in template order, whatever the template holds: the third gets
      // id 3.
      i.id = static_cast<int16_t>(d->items.size() + 1);
      i.type = it.type;
      i.subtype = it.subtype;
      i.code = it.code;
      i.left = it.x;
      i.top = it.y;
      // Templates give a size, items keep edges: x 10 and width 80 become left 10 and right 90.
      i.right = static_cast<int16_t>(it.x + it.width);
      i.bottom = static_cast<int16_t>(it.y + it.height);
      i.text = it.text;
      i.visible = true;
      d->items.push_back(std::move(i));
    }
  }
  // Taken before the move, which leaves d empty.
  dialog_state* raw = d.get();
  st().dialogs[raw->id] = std::move(d);
  return raw;
}

void describe(const dialog_state& d, const std::string& what) {
  std::ostringstream out;
  out << "dialog " << d.id << " " << what << " (" << kind_name(d.kind) << "): " << quoted(d.title)
      << " " << d.width << "x" << d.height;
  note(out.str());
  for (const item_state& i : d.items) {
    std::ostringstream line;
    line << "  item " << i.id << " type " << i.type << "/" << i.subtype << " at " << i.left << ","
         << i.top << " size " << (i.right - i.left) << "x" << (i.bottom - i.top)
         << (i.visible ? "" : " hidden") << (i.enabled ? "" : " disabled") << ": "
         << quoted(i.text);
    note(line.str());
  }
}

// Takes the dialog and its pages out of the manager, keeping a copy of the dialog.
void finish(int16_t id) {
  auto& s = st();
  auto it = s.dialogs.find(id);
  if (it == s.dialogs.end()) return;
  // The transcript lines and the kept copy both need the live dialog, so they come before its
  // erase. The pages go first, since their ids are listed in the owner.
  describe(*it->second, "closed");
  for (auto& [key, page] : it->second->pages) s.dialogs.erase(page);
  s.closed.push_back(*it->second);
  // The copy is for inspection; without a callback it can't call into the add-on.
  s.closed.back().callback = nullptr;
  s.dialogs.erase(id);
}

unwind_guard::~unwind_guard() {
  // Does nothing once disarmed, or if the dialog is already gone. Unlike finish, it keeps no
  // closed copy.
  if (!armed) return;
  auto& s = st();
  auto it = s.dialogs.find(id);
  if (it == s.dialogs.end()) return;
  note("dialog " + std::to_string(id) + " left by an exception");
  for (auto& [key, page] : it->second->pages) s.dialogs.erase(page);
  s.dialogs.erase(it);
}

namespace {
std::string item_label(const dialog_state& d, int16_t item) {
  const item_state* i = d.item(item);
  return std::to_string(item) + (i && !i->text.empty() ? " " + quoted(i->text) : "");
}
}  // namespace

// Calls the callback of dialog id, but names target as the receiver. The two differ for a page,
// which has no callback of its own and uses its owner's.
int16_t send_to(int16_t id, int16_t target, int16_t code, int16_t item, DGMessageData data) {
  dialog_state* d = find_mut(id);
  if (!d || !d->callback) return 0;
  // Callback, user data and label are copied first, because the callback may close the dialog and
  // leave d dangling. The line is noted after the answer, so messages sent from inside the
  // callback appear before it.
  DGDialCallBack cb = d->callback;
  DGUserData ud = d->user_data;
  std::string label = code == DG_MSG_CLICK ? item_label(*d, item) : std::to_string(item);
  int16_t answer = call_back(cb, code, target, item, ud, data);
  std::ostringstream out;
  if (code == DG_MSG_CLICK)
    out << "dialog " << target << " click " << label << " -> " << answer;
  else
    out << "dialog " << target << " message " << code << " item " << item << " data " << data
        << " -> " << answer;
  note(out.str());
  return answer;
}

std::optional<script> take_script(const std::string& title) {
  auto& q = st().scripts;
  for (auto it = q.begin(); it != q.end(); ++it) {
    // The first match in queue order wins, and an empty title matches any dialog. An untitled
    // script queued earlier is therefore taken ahead of a later one with the exact title. Each
    // script is used once.
    if (it->title.empty() || it->title == title) {
      script s = std::move(*it);
      q.erase(it);
      return s;
    }
  }
  return std::nullopt;
}

int16_t page_id(dialog_state& owner, int16_t tab_control, int16_t index) {
  // A page that exists is reused, so repeated messages to one tab reach the same id. Otherwise a
  // page the size of the tab control is made; without that control the answer is 0.
  for (auto& [key, id] : owner.pages)
    if (key.first == tab_control && key.second == index) return id;
  const item_state* tab = owner.item(tab_control);
  if (!tab) return 0;
  int16_t owner_id = owner.id;
  auto page = std::make_unique<dialog_state>();
  page->id = new_id();
  page->kind = dialog_kind::page;
  page->owner = owner_id;
  page->width = static_cast<int16_t>(tab->right - tab->left);
  page->height = static_cast<int16_t>(tab->bottom - tab->top);
  int16_t id = page->id;
  owner.pages.push_back({{tab_control, index}, id});
  st().dialogs[id] = std::move(page);
  return id;
}

// The target id of a script message: the dialog itself or one of its pages.
int16_t target_of(dialog_state& d, const step& s) {
  if (!s.page) return d.id;
  return page_id(d, s.page->first, s.page->second);
}

int16_t call_back(DGDialCallBack cb, int16_t code, int16_t dialog, int16_t item, DGUserData ud,
                  DGMessageData data) {
  // Lives exactly as long as the callback runs, and ends even if the callback throws.
  faults::addon_turn turn;
  return cb(code, dialog, item, ud, data);
}

// Values out of range stop at the limit instead of wrapping: 40000 becomes 32767.
int16_t clamp16(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

int32_t copy_text(const std::string& text, char* buffer, int32_t size) {
  if (!buffer) return static_cast<int32_t>(text.size() + 1);
  if (size <= 0) return 0;
  // One byte is held back for the terminator, which the result counts. For "OK", a null buffer
  // gives 3, and a size of 2 stores "O" and gives 2.
  const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int32_t>(n + 1);
}

}  // namespace hostsim::dg::detail

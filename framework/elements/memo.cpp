#include "framework/elements/memo.h"

namespace Archi_frame {

bool memo_protocol::load() {
  if (memo_.loaded()) return true;
  if (is_new())
    memo_.set_loaded(test_());
  else
    memo_.memo_read();
  return memo_.loaded();
}

bool memo_protocol::reload() {
  if (is_new()) {
    memo_.set_loaded(test_());
    return memo_.loaded();
  }
  return memo_.memo_read();
}

bool memo_protocol::read() {
  if (is_new()) return memo_.memo_load();
  memo_.set_loaded(false);
  host::element_memo_record local;
  if (!element_.fetch_memo(local)) return false;
  memo_.set_loaded(reader_(local));
  host_dispose_element_memo(local.data());
  return memo_.loaded();
}

bool memo_protocol::fill(host::element_memo_record& memo) {
  if (!memo_.memo_load()) return false;
  memo.clear();
  return writer_(memo);
}

// A fill that failed part way leaves handles in the memo: they are disposed before the host's
// memo is fetched into it.
bool memo_protocol::local_memo(host::element_memo_record& local) {
  if (memo_.memo_fill(local)) return true;
  if (local != host::element_memo_record()) host_dispose_element_memo(local.data());
  return element_.fetch_memo(local);
}

}  // namespace Archi_frame

/*
 * Implements the steps behind an element's memo data: a new element (index 0) is settled by its
 * class's test, a stored one by fetching the host's memo and running the reader. Filling loads
 * first and then runs the writer.
 */
#include "framework/elements/memo.h"

#include "framework/elements/memo_release.h"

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
  // The flag drops before the fetch, so a failed fetch or reader leaves the element unloaded and
  // the next load tries again.
  memo_.set_loaded(false);
  host::element_memo_record local;
  const memo_owner owned(local);
  if (!element_.fetch_memo(local)) return false;
  memo_.set_loaded(reader_(local));
  return memo_.loaded();
}

bool memo_protocol::fill(host::element_memo_record& memo) {
  // Loading comes first, so the writer does not run on data that could not be read.
  if (!memo_.memo_load()) return false;
  memo.clear();
  return writer_(memo);
}

// A fill that failed part way leaves handles in the memo: they are disposed before the host's
// memo is fetched into it.
bool fill_or_fetch_memo(Archi_element& element, Archi_memo& memo,
                        host::element_memo_record& local) {
  if (memo.memo_fill(local)) return true;
  if (local != host::element_memo_record()) release_memo(local);
  return element.fetch_memo(local);
}

bool memo_protocol::local_memo(host::element_memo_record& local) {
  return fill_or_fetch_memo(element_, memo_, local);
}

}  // namespace Archi_frame

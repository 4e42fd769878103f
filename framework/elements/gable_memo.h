// The gables of a wall, column, beam or placed library part: the host's 88-byte records, kept in
// host order and copied byte for byte.
#pragma once
#include <vector>

#include "framework/elements/memo.h"

namespace Archi_frame {

class Archi_gable_memo : public virtual Archi_memo {
 public:
  Archi_gable_memo() = default;
  // The element classes' copies start with no gables.
  Archi_gable_memo(const Archi_gable_memo&) = delete;
  Archi_gable_memo& operator=(const Archi_gable_memo& other);
  ~Archi_gable_memo() override;

  // A new element needs no gables from the host.
  bool load_default() { return true; }
  // The memo's gable records; an absent gable handle leaves them as they are.
  bool read_gables(const host::element_memo_record& memo);
  // A new handle of the records (of size 0 without any) into the memo's gable part.
  bool write_gables(host::element_memo_record& memo);
  void clear_gables() { gables_.clear(); }

  std::vector<host::gable_record>& gables() { return gables_; }
  const std::vector<host::gable_record>& gables() const { return gables_; }

 private:
  std::vector<host::gable_record> gables_;
};

}  // namespace Archi_frame

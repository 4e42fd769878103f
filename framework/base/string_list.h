// An ordered list of texts whose index access never fails: out of range reads as the empty text
// and writes nowhere.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Archi_frame {

class Archi_string_list {
 public:
  Archi_string_list();
  ~Archi_string_list();

  // With unique, a text already in the list is not added again.
  void add(const std::string& text, bool unique);
  // Before the index, clamped to 0..count.
  void insert(const std::string& text, int32_t index);
  void set(const std::string& text, int32_t index);
  std::string get(int32_t index) const;
  // The index of the first equal text (case matters), or -1.
  int32_t find(const std::string& text) const;
  int32_t count() const;
  // Every text followed by CR LF.
  std::string text() const;

 private:
  std::vector<std::string> texts_;
};

}  // namespace Archi_frame

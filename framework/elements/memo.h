// The memo base of every element class with variable-size data, and the one protocol by which
// each class loads, reloads, reads and fills its memo data, and creates and stores itself with
// it. The mixins (gables, polygons, parameters ...) derive virtually from Archi_memo, so a class
// with several of them still has one loaded flag.
#pragma once
#include <cstring>
#include <functional>

#include "framework/elements/element.h"
#include "framework/elements/memo_release.h"
#include "host/forwarders.h"
#include "host/records.h"

namespace Archi_frame {

class Archi_memo {
 public:
  Archi_memo() = default;
  Archi_memo(const Archi_memo&) = default;
  Archi_memo& operator=(const Archi_memo& other) {
    if (this != &other) loaded_ = other.loaded_;
    return *this;
  }
  virtual ~Archi_memo() = default;

  bool loaded() const { return loaded_; }
  void set_loaded(bool loaded) { loaded_ = loaded; }

  // Each element class answers these through its memo_protocol.
  virtual bool memo_load() = 0;
  virtual bool memo_reload() = 0;
  virtual bool memo_read() = 0;
  // Zeroes the memo and writes the data into it; the caller disposes the handles it gets.
  virtual bool memo_fill(host::element_memo_record& memo) = 0;

 private:
  bool loaded_ = false;
};

// A memo the element fills, else the host's stored one: false when neither can be had (nothing
// is then left to release).
bool fill_or_fetch_memo(Archi_element& element, Archi_memo& memo, host::element_memo_record& local);

// The protocol, written once: a class hands over its element, its memo, its test for a new
// element, its reader and its writer (a class with several mixins combines theirs, each later
// one only after the earlier ones succeeded).
class memo_protocol {
 public:
  using test_fn = std::function<bool()>;
  // The memo a reader gets is the protocol's own: a reader may release it (the text's does).
  using reader_fn = std::function<bool(host::element_memo_record&)>;
  using writer_fn = std::function<bool(host::element_memo_record&)>;

  memo_protocol(Archi_element& element, Archi_memo& memo, test_fn test, reader_fn reader,
                writer_fn writer)
      : element_(element),
        memo_(memo),
        test_(std::move(test)),
        reader_(std::move(reader)),
        writer_(std::move(writer)) {}

  bool load();
  bool reload();
  bool read();
  bool fill(host::element_memo_record& memo);

  // Creates the element from its record copy (the leading N bytes of its host record) and a
  // memo it fills, else the host's own; the host's header comes back into the copy.
  template <std::size_t N>
  bool create(host::record<N>& part, Archi_drawing* drawing) {
    host::element_memo_record local;
    if (!local_memo(local)) return false;
    host::element_record full;
    std::memcpy(full.data(), part.data(), N);
    const bool ok = element_.write_new(full, &local, drawing);
    std::memcpy(part.data(), full.data(), N);
    release_memo(local);
    return ok;
  }
  // Stores the element with the given memo, else one made as create makes it; the source
  // defaults to the full record.
  template <std::size_t N>
  bool store(host::record<N>& part, const host::element_record* source,
             host::element_memo_record* memo) {
    host::element_memo_record local;
    if (!memo) {
      if (!local_memo(local)) return false;
      memo = &local;
    }
    host::element_record full;
    std::memcpy(full.data(), part.data(), N);
    const bool ok = element_.write(full, source ? source : &full, memo);
    std::memcpy(part.data(), full.data(), N);
    if (memo == &local) release_memo(local);
    return ok;
  }
  // Reads the full record into the copy and takes its header; false when the host has none.
  template <std::size_t N>
  bool reload_record(host::record<N>& part) {
    host::element_record full;
    if (!element_.get_element(full)) return false;
    std::memcpy(part.data(), full.data(), N);
    element_.set_head(host::element_header_record(full.data()));
    return true;
  }

 private:
  // A memo filled by the element, else the host's: false when neither can be had.
  bool local_memo(host::element_memo_record& local);
  bool is_new() const { return element_.get_index() == 0; }

  Archi_element& element_;
  Archi_memo& memo_;
  test_fn test_;
  reader_fn reader_;
  writer_fn writer_;
};

}  // namespace Archi_frame

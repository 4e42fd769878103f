// Host parameter records and handles for the parameter tests, and a fixture that fails a test
// which leaves a block of host memory live or releases one twice.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/base/charset.h"
#include "framework/library/parameter.h"
#include "host/lib/memory.h"
#include "hostsim/core/memory.h"
#include "kit/hostsim_fixture.h"

namespace param_kit {

namespace hp = host::parameter;
using Archi_frame::Archi_parameter;

inline host::parameter_record record(uint32_t type, const std::string& name) {
  host::parameter_record r;
  r.set<hp::type_code>(type);
  std::memcpy(r.data() + hp::name_offset, name.data(), std::min(name.size(), hp::name_capacity));
  return r;
}

inline host::parameter_record number(uint32_t type, const std::string& name, double value) {
  auto r = record(type, name);
  r.set<hp::number>(value);
  return r;
}

inline host::parameter_record text(const std::string& name, const std::u16string& value) {
  auto r = record(12, name);
  std::memcpy(r.data() + hp::value_offset, value.data(),
              2 * std::min<std::size_t>(value.size(), hp::text_units));
  return r;
}

inline host::parameter_record array(uint32_t type, const std::string& name, int32_t rows,
                                    int32_t columns, HostHandle values) {
  auto r = record(type, name);
  r.set<hp::type_modifier>(hp::array_modifier);
  r.set<hp::rows>(rows);
  r.set<hp::columns>(columns);
  r.set<hp::array>(values);
  return r;
}

inline std::u16string u16(const std::string& ascii) { return Archi_frame::widen(ascii); }

// Handles made for a test, freed when it ends (a handle the code under test made is taken over
// with own()).
class handles {
 public:
  handles() = default;
  handles(const handles&) = delete;
  handles& operator=(const handles&) = delete;
  ~handles() {
    for (HostHandle& h : owned_) BMKillHandle(&h);
  }

  HostHandle own(HostHandle h) {
    if (h) owned_.push_back(h);
    return h;
  }
  HostHandle bytes(const void* data, std::size_t size) {
    HostHandle h = own(BMAllocateHandle(static_cast<int32_t>(size), 2, 0));
    if (size) std::memcpy(*h, data, size);
    return h;
  }
  HostHandle doubles(const std::vector<double>& values) {
    return bytes(values.data(), 8 * values.size());
  }
  // The texts end to end, each with its zero unit.
  HostHandle texts(const std::vector<std::u16string>& values) {
    std::u16string all;
    for (const auto& t : values) all += t + u'\0';
    return bytes(all.data(), 2 * all.size());
  }
  HostHandle list(const std::vector<host::parameter_record>& records) {
    std::vector<unsigned char> all;
    for (const auto& r : records) all.insert(all.end(), r.data(), r.data() + hp::size);
    return bytes(all.data(), all.size());
  }

 private:
  std::vector<HostHandle> owned_;
};

inline std::vector<double> doubles_of(HostHandle h) {
  std::vector<double> out(static_cast<std::size_t>(BMGetHandleSize(h)) / 8);
  if (!out.empty()) std::memcpy(out.data(), *h, 8 * out.size());
  return out;
}

inline std::u16string units_of(HostHandle h) {
  std::u16string out(static_cast<std::size_t>(BMGetHandleSize(h)) / 2, u'\0');
  if (!out.empty()) std::memcpy(out.data(), *h, 2 * out.size());
  return out;
}

inline host::parameter_record record_at(HostHandle list, std::size_t i) {
  return host::parameter_record(*list + i * hp::size);
}

// Frees a list the code under test made: the array handles of its records, then the list.
inline void free_list(HostHandle& list) {
  if (!list) return;
  const std::size_t n = static_cast<std::size_t>(BMGetHandleSize(list)) / hp::size;
  for (std::size_t i = 0; i < n; ++i) {
    auto r = record_at(list, i);
    if (r.get<hp::type_modifier>() != hp::array_modifier) continue;
    HostHandle values = r.get<hp::array>();
    BMKillHandle(&values);
  }
  BMKillHandle(&list);
}

// Parameters the test owns.
struct owned {
  std::vector<Archi_parameter*> items;
  owned() = default;
  owned(const owned&) = delete;
  owned& operator=(const owned&) = delete;
  ~owned() { clear(); }
  void clear() {
    for (auto* p : items) delete p;
    items.clear();
  }
  Archi_parameter* add(Archi_parameter* p) {
    items.push_back(p);
    return p;
  }
};

// A fresh simulated host; at the end no block of host memory may be live or released twice.
class memory_test : public testkit::bare_host_fixture {
 protected:
  void TearDown() override {
    EXPECT_TRUE(hostsim::memory::live(hostsim::memory::origin::addon).empty())
        << hostsim::memory::live(hostsim::memory::origin::addon).size() << " blocks live";
    bare_host_fixture::TearDown();
  }
};

}  // namespace param_kit

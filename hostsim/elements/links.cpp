/*
 * Keeps directed links in two maps, by the element they start from and by the element they end at,
 * so that a deletion finds both sides without a scan. Links are added in make, which fills both
 * maps, and element_deleted takes them out of both. The answers a test sets and the list of asked
 * elements sit in the same static state, but the link functions do not consult them. reset
 * replaces the whole state, the dangling switch included.
 */
#include "hostsim/elements/links.h"

#include <algorithm>
#include <utility>

#include "hostsim/core/guid_map.h"

namespace hostsim::element_links {
namespace {

struct state {
  guid_map<std::vector<link>> outgoing;
  guid_map<std::vector<host::guid>> incoming;  // the elements that link to one, unordered
  guid_list<host::guid> sources;               // the elements with links, in order
  bool keep_dangling = false;
  std::vector<std::pair<host::guid, entry>> answers;
  std::vector<host::guid> asked;
};

state& st() {
  static state s;
  return s;
}

// from() returns a reference, so the empty answer has to be an object that outlives the call.
const std::vector<link> no_links;

}  // namespace

void make(const host::guid& from, const host::guid& to, uint32_t flags) {
  auto& s = st();
  std::vector<link>* out = s.outgoing.find(from);
  if (!out) {
    s.outgoing.put(from, {});
    s.sources.add(from, from);
    out = s.outgoing.find(from);
  }
  // A repeated pair keeps its place in the list and returns early, so incoming gets no second
  // entry for it.
  for (link& l : *out)
    if (l.to == to) {
      l.flags = flags;
      return;
    }
  out->push_back({to, flags});
  std::vector<host::guid>* in = s.incoming.find(to);
  if (!in) {
    s.incoming.put(to, {});
    in = s.incoming.find(to);
  }
  in->push_back(from);
}

std::optional<uint32_t> flags(const host::guid& from, const host::guid& to) {
  for (const link& l : element_links::from(from))
    if (l.to == to) return l.flags;
  return std::nullopt;
}

const std::vector<link>& from(const host::guid& element) {
  const std::vector<link>* out = st().outgoing.find(element);
  return out ? *out : no_links;
}

std::vector<stored_link> all() {
  std::vector<stored_link> out;
  for (const host::guid& g : st().sources.values())
    for (const link& l : from(g)) out.push_back({g, l.to, l.flags});
  return out;
}

// With A -> B and B -> A, deleting A first takes A out of B's incoming list, then uses A's own
// incoming list to drop B -> A. B stays in sources with an empty list, so all() gives nothing for
// it and a later make does not add it again.
void element_deleted(const host::guid& element) {
  auto& s = st();
  if (s.keep_dangling) return;
  if (std::vector<link>* out = s.outgoing.find(element)) {
    for (const link& l : *out)
      if (std::vector<host::guid>* in = s.incoming.find(l.to)) std::erase(*in, element);
    s.outgoing.erase(element);
    s.sources.remove(element);
  }
  if (std::vector<host::guid>* in = s.incoming.find(element)) {
    for (const host::guid& g : *in)
      if (std::vector<link>* out = s.outgoing.find(g))
        std::erase_if(*out, [&](const link& l) { return l.to == element; });
    s.incoming.erase(element);
  }
}

void keep_dangling_links(bool keep) { st().keep_dangling = keep; }
bool keeps_dangling_links() { return st().keep_dangling; }

void copy_links(const host::guid& source, const host::guid& copy) {
  // Copied first, because make adds to the map that from()'s reference points into.
  const std::vector<link> links = from(source);
  for (const link& l : links) make(copy, l.to, l.flags);
}

void set(const host::guid& element, std::vector<host::guid> linked,
         std::optional<int32_t> reported_count) {
  std::erase_if(st().answers, [&](const auto& e) { return e.first == element; });
  const int32_t count = reported_count.value_or(static_cast<int32_t>(linked.size()));
  st().answers.push_back({element, entry{std::move(linked), count}});
}

const entry* find(const host::guid& element) {
  for (const auto& [g, e] : st().answers)
    if (g == element) return &e;
  return nullptr;
}

const std::vector<host::guid>& asked() { return st().asked; }
void note_asked(const host::guid& element) { st().asked.push_back(element); }
void reset() { st() = state{}; }

}  // namespace hostsim::element_links

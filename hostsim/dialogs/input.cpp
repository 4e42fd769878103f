/*
 * Answers the host's point, line, arc and polygon input requests from a queue of scripted answers.
 * The constructor registers one handler per request code, and all four share a single state, which
 * the script methods fill at the back and respond empties from the front. For each request respond
 * logs the prompt, keeps a copy of the record as sent, and then writes the answer into that same
 * record at its layout's offsets. Answers must be queued before their requests arrive and in the
 * same order, since an empty queue or an answer of another kind cancels the request.
 */
#include "hostsim/dialogs/input.h"

#include <cstring>

#include "host/input_records.h"
#include "host/lib/memory.h"
#include "hostsim/core/cp1252.h"
#include "hostsim/records/layouts.h"

namespace hostsim {
namespace {

// The default stands for the polygon: only the four codes registered by the constructor reach this
// function.
std::size_t record_size(host::fourcc code) {
  switch (code) {
    case host::point_input::code:
      return hostsim::layout::point_input::size;
    case host::line_input::code:
      return hostsim::layout::line_input::size;
    case host::arc_input::code:
      return hostsim::layout::arc_input::size;
    default:
      return hostsim::layout::polygon_input::size;
  }
}

const char* kind_of(host::fourcc code) {
  switch (code) {
    case host::point_input::code:
      return "point";
    case host::line_input::code:
      return "line";
    case host::arc_input::code:
      return "arc";
    default:
      return "polygon";
  }
}

// The host shows the prompt up to its terminator, never past its field.
std::string prompt_of(const unsigned char* rec) {
  std::size_t n = 0;
  while (n < host::prompt_size && rec[n]) ++n;
  // A prompt that fills the whole field has no terminator and is taken in full; the bytes are
  // Windows-1252 and become UTF-8 here.
  return cp1252::to_utf8(std::string_view(reinterpret_cast<const char*>(rec), n));
}

}  // namespace

input_script::input_script(Host& host) : state_(std::make_shared<state>()) {
  state_->host = &host;
  for (host::fourcc code : {host::point_input::code, host::line_input::code, host::arc_input::code,
                            host::polygon_input::code}) {
    // Each handler holds its own shared pointer to the state. Capturing the input_script itself
    // would leave the host with a dangling pointer once the script is destroyed.
    std::shared_ptr<state> s = state_;
    host.set_family_handler("interface_call", code,
                            [s, code](void* par1, void*, void*) { return s->respond(code, par1); });
  }
}

void input_script::point(double x, double y, double z, const host::neig_record& picked) {
  answer a;
  a.code = host::point_input::code;
  a.x = x, a.y = y, a.z = z, a.picked = picked;
  state_->answers.push_back(a);
}

void input_script::line_end(double x, double y, double z) {
  answer a;
  a.code = host::line_input::code;
  a.x = x, a.y = y, a.z = z;
  state_->answers.push_back(a);
}

void input_script::arc_end(double x, double y, double z, bool clockwise) {
  answer a;
  a.code = host::arc_input::code;
  a.x = x, a.y = y, a.z = z, a.clockwise = clockwise;
  state_->answers.push_back(a);
}

// Leaves count at -1, which tells respond to build the closed form around these points.
void input_script::polygon(std::vector<std::pair<double, double>> rest) {
  answer a;
  a.code = host::polygon_input::code;
  a.entries = std::move(rest);
  state_->answers.push_back(a);
}

// The count must not be negative: respond would take it for the closed form and add the first
// point at both ends.
void input_script::polygon_entries(std::vector<std::pair<double, double>> entries, int32_t count) {
  answer a;
  a.code = host::polygon_input::code;
  a.entries = std::move(entries);
  a.count = count;
  state_->answers.push_back(a);
}

void input_script::polyline(std::vector<std::pair<double, double>> entries,
                            std::vector<polyline_arc> arcs, bool open, int32_t count,
                            int32_t arc_count) {
  answer a;
  a.code = host::polygon_input::code;
  a.polyline = true;
  // The size must be read before entries is moved from. A negative count is resolved here, so four
  // entries with -1 give 4 and respond does not add closing points to a polyline.
  a.count = count < 0 ? int32_t(entries.size()) : count;
  a.entries = std::move(entries);
  a.arcs = std::move(arcs);
  a.open = open;
  a.arc_count = arc_count < 0 ? int32_t(a.arcs.size()) : arc_count;
  state_->answers.push_back(a);
}

void input_script::cancel(int32_t code) {
  answer a;
  // Code 0 marks a refusal, which respond accepts for a request of any kind.
  a.code = 0;
  a.refusal = code;
  state_->answers.push_back(a);
}

// Returns the host's result code and, on success, fills the record in place. A null record is
// rejected before anything is logged or taken from the queue.
int32_t input_script::state::respond(host::fourcc code, void* record) {
  if (!record) return host::err_bad_parameter;
  auto* rec = static_cast<unsigned char*>(record);
  // Copied before any field is written, so requests() shows what the add-on sent and not the
  // answer.
  request r{code, prompt_of(rec), std::vector<unsigned char>(rec, rec + record_size(code))};
  host->add_to_transcript("input", std::string(kind_of(code)) + ": " + r.prompt);
  requests.push_back(std::move(r));

  auto refuse = [&](int32_t answer_code) {
    host->add_to_transcript("input", "cancelled");
    return answer_code;
  };
  if (answers.empty()) {
    ++unscripted;
    return refuse(host::err_cancel);
  }
  answer a = answers.front();
  if (a.code == 0) {
    answers.pop_front();
    return refuse(a.refusal);
  }
  // The unmatched answer stays at the front, so further requests of other kinds are cancelled too
  // until one of its own kind arrives.
  if (a.code != code) {
    mismatches.push_back(std::string("asked for a ") + kind_of(code) + ", scripted a " +
                         kind_of(a.code));
    return refuse(host::err_cancel);
  }
  answers.pop_front();

  switch (code) {
    case host::point_input::code: {
      namespace pi = hostsim::layout::point_input;
      host::write<pi::x>(rec, a.x);
      host::write<pi::y>(rec, a.y);
      host::write<pi::z>(rec, a.z);
      std::memcpy(rec + pi::neig::offset, a.picked.data(), hostsim::layout::neig::size);
      break;
    }
    case host::line_input::code: {
      namespace li = hostsim::layout::line_input;
      host::write<li::end_x>(rec, a.x);
      host::write<li::end_y>(rec, a.y);
      host::write<li::end_z>(rec, a.z);
      break;
    }
    case host::arc_input::code: {
      namespace ai = hostsim::layout::arc_input;
      host::write<ai::end_x>(rec, a.x);
      host::write<ai::end_y>(rec, a.y);
      host::write<ai::end_z>(rec, a.z);
      host::write<ai::sense>(rec, uint8_t(a.clockwise ? 1 : 0));
      break;
    }
    case host::polygon_input::code: {
      namespace po = hostsim::layout::polygon_input;
      std::vector<std::pair<double, double>> entries = a.entries;
      int32_t count = a.count;
      // Example: a first point (0,0) and a rest of (10,0), (10,10) become four entries, (0,0) at
      // both ends, with a count of 4.
      if (count < 0) {
        // The polygon closed: the first point, the rest, the first point again.
        std::pair<double, double> first{host::read<po::first_x>(rec), host::read<po::first_y>(rec)};
        entries.insert(entries.begin(), first);
        entries.push_back(first);
        count = int32_t(entries.size());
      }
      // The vertex array is the add-on's to release.
      HostHandle h = BMAllocateHandle(int32_t(16 * (entries.size() + 1)), 2, 0);
      // If the allocation fails the record is still untouched, but the scripted answer has already
      // been used up.
      if (!h) return refuse(BMError());
      // Entries are numbered from 1 in 16-byte slots, and slot 0 is not written. Four entries need
      // 80 bytes, the first starting at byte 16.
      for (std::size_t i = 0; i < entries.size(); ++i) {
        std::memcpy(*h + 16 * (i + 1), &entries[i].first, 8);
        std::memcpy(*h + 16 * (i + 1) + 8, &entries[i].second, 8);
      }
      host::write<po::vertices>(rec, h);
      host::write<po::count>(rec, count);
      // For a plain polygon the arc handle, arc count and open byte keep what the add-on sent.
      if (a.polyline) {
        // The arc records are the add-on's to release too; none given, no handle.
        HostHandle arcs = nullptr;
        if (!a.arcs.empty()) {
          arcs = BMAllocateHandle(int32_t(16 * a.arcs.size()), 2, 0);
          if (!arcs) {
            // The vertex handle is already in the record, so it is released and the field nulled;
            // otherwise the add-on would be left holding a dead handle.
            BMKillHandle(&h);
            host::write<po::vertices>(rec, nullptr);
            return refuse(BMError());
          }
          // Unlike the vertices, arc records start at slot 0: two arcs take 32 bytes, each with
          // begin at 0, end at 4 and sweep at 8.
          for (std::size_t i = 0; i < a.arcs.size(); ++i) {
            std::memcpy(*arcs + 16 * i, &a.arcs[i].begin, 4);
            std::memcpy(*arcs + 16 * i + 4, &a.arcs[i].end, 4);
            std::memcpy(*arcs + 16 * i + 8, &a.arcs[i].sweep, 8);
          }
        }
        host::write<po::arcs>(rec, arcs);
        host::write<po::arc_count>(rec, a.arc_count);
        host::write<po::open>(rec, uint8_t(a.open ? 1 : 0));
      }
      break;
    }
  }
  host->add_to_transcript("input", "answered");
  return host::no_error;
}

}  // namespace hostsim

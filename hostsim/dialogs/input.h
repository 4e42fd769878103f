// The simulated user's interactive input: 'IPOI', 'ILIN', 'IARC' and 'IPOL' of the interface
// family, answered from a test's script in order. A request with nothing scripted is cancelled
// (0x81060003), as a user pressing Escape would.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/codes.h"
#include "host/records.h"
#include "hostsim/core/host.h"

namespace hostsim {

class input_script {
 public:
  // Installs the four handlers with the host; they stay answerable after the script goes.
  explicit input_script(Host& host);

  // The next answers, in the order the add-on will ask.
  void point(double x, double y, double z = 0, const host::neig_record& picked = {});
  void line_end(double x, double y, double z = 0);
  void arc_end(double x, double y, double z = 0, bool clockwise = false);
  // The rest of a polygon after its first point: the host hands back the first point, these,
  // and the first point again, with the index of that last entry as the count.
  void polygon(std::vector<std::pair<double, double>> rest);
  // Entries 1 .. n exactly as given, and the count the host reports.
  void polygon_entries(std::vector<std::pair<double, double>> entries, int32_t count);
  // A polyline exactly as given: entries 1 .. n, arc records (first point, second point, sweep),
  // the open byte, and the count the host reports (-1: the number of entries); an arc count
  // above the records given is reported as it stands, as a faulty host would.
  struct polyline_arc {
    int32_t begin, end;
    double sweep;
  };
  void polyline(std::vector<std::pair<double, double>> entries, std::vector<polyline_arc> arcs,
                bool open, int32_t count = -1, int32_t arc_count = -1);
  // The next request, of any kind, answers this code (the user cancelled, by default).
  void cancel(int32_t code = host::err_cancel);

  struct request {
    host::fourcc code;
    std::string prompt;               // UTF-8, as shown in the prompt line
    std::vector<unsigned char> sent;  // the record as the add-on filled it
  };
  const std::vector<request>& requests() const { return state_->requests; }
  std::size_t pending() const { return state_->answers.size(); }
  // Requests that met an answer of another kind: they were cancelled, the answer kept.
  const std::vector<std::string>& mismatches() const { return state_->mismatches; }
  // Requests that found nothing scripted (and were cancelled).
  std::size_t unscripted() const { return state_->unscripted; }

 private:
  struct answer {
    host::fourcc code = 0;  // 0: a refusal of any request
    int32_t refusal = 0;
    double x = 0, y = 0, z = 0;
    bool clockwise = false;
    host::neig_record picked;
    std::vector<std::pair<double, double>> entries;
    int32_t count = -1;  // -1: the closed form of `entries`
    bool polyline = false;
    std::vector<polyline_arc> arcs;
    bool open = false;
    int32_t arc_count = -1;
  };
  struct state {
    Host* host;
    std::deque<answer> answers;
    std::vector<request> requests;
    std::vector<std::string> mismatches;
    std::size_t unscripted = 0;
    int32_t respond(host::fourcc code, void* record);
  };
  std::shared_ptr<state> state_;
};

}  // namespace hostsim

// Reading and writing XML documents of N and 2N elements, and one element whose text is N
// references, all under the reader's 4 MiB cap. Run by hand:
//   ./build/bench/bench_xml
// and read the ratio of each 2N row to its N row (linear: at most 2.2).

#include <benchmark/benchmark.h>

#include <string>

#include "framework/io/xml_reader.h"
#include "hostsim/files/files.h"

using Archi_frame::Archi_xml_element;
using Archi_frame::Archi_xml_reader;

namespace {

std::string flat_document(int64_t n) {
  std::string doc = "<r>";
  for (int64_t i = 0; i < n; ++i) doc += "\r\n   <e k=\"v\">x</e>";
  return doc + "\r\n</r>";
}

std::string reference_document(int64_t n) {
  std::string doc = "<r>";
  for (int64_t i = 0; i < n; ++i) doc += "&amp;";
  return doc + "</r>";
}

void read(benchmark::State& state, const std::string& doc) {
  hostsim::files::put_file("X:\\Bench\\doc.xml", doc);
  for (auto _ : state) {
    auto root = Archi_xml_reader().load_file(u"X:\\Bench\\doc.xml");
    if (!root) state.SkipWithError("the document did not read");
    benchmark::DoNotOptimize(root.get());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(doc.size()));
}

void write(benchmark::State& state, const std::string& doc) {
  hostsim::files::put_file("X:\\Bench\\doc.xml", doc);
  auto root = Archi_xml_reader().load_file(u"X:\\Bench\\doc.xml");
  if (!root) {
    state.SkipWithError("the document did not read");
    return;
  }
  for (auto _ : state)
    if (!root->save(u"X:\\Bench\\out.xml")) state.SkipWithError("the document did not save");
}

void BM_read_elements(benchmark::State& state) { read(state, flat_document(state.range(0))); }
void BM_write_elements(benchmark::State& state) { write(state, flat_document(state.range(0))); }
void BM_read_references(benchmark::State& state) {
  read(state, reference_document(state.range(0)));
}
void BM_write_references(benchmark::State& state) {
  write(state, reference_document(state.range(0)));
}

}  // namespace

BENCHMARK(BM_read_elements)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_write_elements)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_read_references)->Arg(400000)->Arg(800000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_write_references)->Arg(400000)->Arg(800000)->Unit(benchmark::kMillisecond);

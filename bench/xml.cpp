// Reading and writing XML documents of N and 2N elements, and one element whose text is N
// references, all under the reader's 4 MiB cap. The reading, Framework_read_<document>, stands
// beside Expat_read_<document>: Expat alone on the same bytes, with handlers of the same kinds
// that keep nothing, which is the floor of any reader over it. Run by hand:
//   tools/bench-ratio.sh build/bench/bench_xml
// and read the ratio of each 2N row to its N row (linear: at most 2.2) and each reading over
// Expat's (its speed over the reader's).

#include <benchmark/benchmark.h>
#include <expat.h>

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

// What the handlers see, so that none of them is left out.
struct seen {
  int64_t elements = 0, bytes = 0;
};

void expat_read(benchmark::State& state, const std::string& doc) {
  for (auto _ : state) {
    seen s;
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &s);
    XML_SetElementHandler(
        parser, [](void* user, const char*, const char**) { ++static_cast<seen*>(user)->elements; },
        [](void*, const char*) {});
    XML_SetCharacterDataHandler(parser, [](void* user, const char*, int length) {
      static_cast<seen*>(user)->bytes += length;
    });
    XML_SetEntityDeclHandler(parser, [](void*, const char*, int, const char*, int, const char*,
                                        const char*, const char*, const char*) {});
    if (XML_Parse(parser, doc.data(), int(doc.size()), XML_TRUE) != XML_STATUS_OK)
      state.SkipWithError("the document did not parse");
    XML_ParserFree(parser);
    benchmark::DoNotOptimize(s);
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

void Framework_read_elements(benchmark::State& state) {
  read(state, flat_document(state.range(0)));
}
void Expat_read_elements(benchmark::State& state) {
  expat_read(state, flat_document(state.range(0)));
}
void write_elements(benchmark::State& state) { write(state, flat_document(state.range(0))); }
void Framework_read_references(benchmark::State& state) {
  read(state, reference_document(state.range(0)));
}
void Expat_read_references(benchmark::State& state) {
  expat_read(state, reference_document(state.range(0)));
}
void write_references(benchmark::State& state) { write(state, reference_document(state.range(0))); }

}  // namespace

BENCHMARK(Framework_read_elements)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Expat_read_elements)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(write_elements)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Framework_read_references)->Arg(400000)->Arg(800000)->Unit(benchmark::kMillisecond);
BENCHMARK(Expat_read_references)->Arg(400000)->Arg(800000)->Unit(benchmark::kMillisecond);
BENCHMARK(write_references)->Arg(400000)->Arg(800000)->Unit(benchmark::kMillisecond);

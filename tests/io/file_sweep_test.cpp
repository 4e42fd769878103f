// Fault sweeps: every call of the file library fails in turn while a document is loaded or
// saved, a file copied or a text appended. Nothing crashes or leaks, no file object is left, and
// the answer is a failure or the complete result.
#include <gmock/gmock.h>

#include <functional>
#include <string>

#include "framework/io/file.h"
#include "framework/io/xml_reader.h"
#include "framework/io/xml_writer.h"
#include "hostsim/files/files.h"
#include "io_fixture.h"
#include "sweep.h"

using namespace Archi_frame;
namespace files = hostsim::files;

namespace {

const std::string document =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<r a=\"1\">\r\n   "
    "<c>text &amp; more</c>\r\n</r>";

std::string text_of(const Archi_xml_element& root) {
  std::u16string text;
  xml_document_text(root, text);
  return std::string(text.begin(), text.end());
}

struct sweep_case {
  const char* name;
  std::function<void()> prepare;
  std::function<bool()> run;
  // Whether a success left the complete result.
  std::function<bool()> complete;
};

class file_sweep_test : public iotest::io_fixture, public ::testing::WithParamInterface<int32_t> {
 protected:
  void sweep(const sweep_case& c) {
    int failures = iotest::sweep_file_calls({c.prepare, c.run,
                                             [&](bool answered, uint64_t call) {
                                               if (answered) {
                                                 EXPECT_TRUE(c.complete())
                                                     << c.name << ": call " << call;
                                               }
                                             }},
                                            GetParam());
    EXPECT_GT(failures, 0) << c.name;
  }
};

TEST_P(file_sweep_test, load_file) {
  std::string loaded;
  sweep({"load_file", [] { files::put_file("X:\\D\\doc.xml", document); },
         [&] {
           auto root = Archi_xml_reader().load_file(u"X:\\D\\doc.xml");
           loaded = root ? text_of(*root) : "";
           return root != nullptr;
         },
         [&] { return loaded == document; }});
}

TEST_P(file_sweep_test, save) {
  sweep({"save", [] { files::put_file("X:\\D\\doc.xml", std::string(300, 'x')); },
         [] {
           auto root = Archi_xml_reader().parse(
               std::u16string(document.begin() + document.find('<', 1), document.end()));
           return root && root->save(u"X:\\D\\doc.xml");
         },
         [] { return files::read("X:\\D\\doc.xml") == document; }});
}

TEST_P(file_sweep_test, copy_to) {
  sweep({"copy_to",
         [] {
           files::put_file("X:\\D\\src.txt", "source");
           files::put_file("X:\\E\\dst.txt", "old");
         },
         [] { return Archi_file("X:\\D\\src.txt").copy_to(Archi_file("X:\\E\\dst.txt")); },
         [] { return files::read("X:\\E\\dst.txt") == "source"; }});
}

TEST_P(file_sweep_test, append_text) {
  sweep({"append_text", [] { files::put_file("X:\\D\\log.txt", "one"); },
         [] { return Archi_file("X:\\D\\log.txt").append_text(" two"); },
         [] { return files::read("X:\\D\\log.txt") == "one two"; }});
}

// A plain failure, and the end-of-file code that a read takes for a complete one.
INSTANTIATE_TEST_SUITE_P(codes, file_sweep_test,
                         ::testing::Values(host::err_access_denied, host::err_end_of_file));

}  // namespace

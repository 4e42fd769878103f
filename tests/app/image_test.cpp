// Archi_image against the simulated host: formats, the plain-colour bitmap, letterboxing, loads
// from files, picture parts and sections through the host's conversion, the drawing, and damaged
// pictures of every kind answered with none, nothing drawn and nothing left behind.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/app/application.h"
#include "framework/app/dialog.h"
#include "framework/app/image.h"
#include "host/forwarders.h"
#include "hostsim/dialogs/dg.h"
#include "hostsim/files/files.h"
#include "hostsim/system/gdi.h"
#include "hostsim/library/library.h"
#include "hostsim/core/memory.h"
#include "hostsim/system/pictures.h"
#include "kit/hostsim_fixture.h"
#include "picture_bytes.h"

using Archi_frame::Archi_image;
using Archi_frame::Archi_picture;
using picture_bytes::dib;
using picture_bytes::dib_spec;

namespace {

const std::string folder = "X:\\Pictures\\";

// Copies the whole block by its recorded size, so pictures containing zero bytes compare in full;
// a null handle gives an empty string.
std::string handle_bytes(host::handle h) {
  return h ? std::string(*h, std::size_t(BMGetHandleSize(h))) : std::string();
}

// Leaves x and y as the record's constructor sets them, so the offsets the tests see are the ones
// the letterboxing writes.
host::user_item_draw_record drawing(HDC dc, int16_t width, int16_t height) {
  host::user_item_draw_record r;
  r.set<host::user_item_draw::device_context>(reinterpret_cast<uint64_t>(dc));
  r.set<host::user_item_draw::width>(width);
  r.set<host::user_item_draw::height>(height);
  return r;
}

// Filters the simulated GDI's log down to the calls that put pixels on the screen; the comparison
// at position 0 matches the start of the entry.
std::vector<std::string> stretches() {
  std::vector<std::string> out;
  for (const auto& c : hostsim::gdi::calls())
    if (c.rfind("StretchDIBits", 0) == 0) out.push_back(c);
  return out;
}

}  // namespace

// Counts the add-on's live handles before and after each test, so a picture leaked on some path
// fails the test that took it.
class image_test : public testkit::hostsim_fixture {
 protected:
  void SetUp() override {
    hostsim_fixture::SetUp();
    connect_forwarders();
    // Taken after the connection is made, so handles that the setup itself leaves alive do not
    // count as leaks.
    handles_before_ = live_handles();
  }
  void TearDown() override {
    // The project is closed before the count, so that what the application holds for it is not
    // mistaken for a picture left behind.
    Archi_frame::the_application().close_project();
    EXPECT_EQ(live_handles(), handles_before_) << "a picture was left behind";
    hostsim_fixture::TearDown();
  }
  static std::size_t live_handles() {
    std::size_t n = 0;
    // The comparison adds 1 for a handle and 0 for another kind of block.
    for (const auto& b : hostsim::memory::live(hostsim::memory::origin::addon))
      n += b.kind == "handle";
    return n;
  }
  // A picture part of the project's library with its file.
  static void add_picture_part(const std::u16string& file, const std::string& bytes) {
    auto& part = hostsim::library::add({11, u"Logo", file, "{P}-{1}", ""});
    char path[host::path_text_size] = {};
    // Asks the host for the path of the part's own location, so the file lies where a load through
    // the library will look for it.
    IOLocationToPath(part.location->data(), path);
    hostsim::files::put_file(path, bytes);
  }

  std::size_t handles_before_ = 0;
};

TEST(image, format_of_compares_the_whole_text_after_the_first_dot_without_case) {
  // The first dot decides: "a.b.gif" leaves "b.gif", which matches no format, while ".bmp" still
  // counts as a bitmap. Zero stands for no format.
  const std::vector<std::pair<std::string, int32_t>> cases = {
      {"a.bmp", 1},  {"a.JPG", 4},   {"a.jpeg", 4}, {"a.tif", 3}, {"a.TIFF", 3}, {"a.gif", 2},
      {"a.pict", 5}, {"a.b.gif", 0}, {"a.png", 0},  {"abmp", 0},  {".bmp", 1},   {"a.", 0}};
  for (const auto& [name, format] : cases) EXPECT_EQ(Archi_image::format_of(name), format) << name;
}

TEST(image, fit_letterboxes_with_rounded_sizes_and_halved_margins) {
  struct row {
    int16_t w, h, pw, ph;
    int16_t x, y, fw, fh;
  };
  // The side that would overflow keeps the frame's size and the other is scaled. For a 3 by 2
  // picture in 100 by 100, the height is 100 * 2 / 3 = 66.67, rounded to 67, and the margin 33 / 2
  // is cut to 16. A zero picture side has no proportion to scale by, so the frame stays whole.
  const std::vector<row> cases = {
      {100, 100, 200, 100, 0, 25, 100, 50},  // wider: height shrinks, centred vertically
      {100, 100, 100, 200, 25, 0, 50, 100},  // taller: width shrinks
      {101, 100, 100, 200, 25, 0, 50, 100},  // odd margin halved toward zero
      {100, 100, 3, 2, 0, 16, 100, 67},      // 66.67 rounds up, 33 halves to 16
      {100, 100, 50, 50, 0, 0, 100, 100},    // same proportions
      {100, 100, 0, 50, 0, 0, 100, 100},     // no picture width: untouched
      {100, 100, 50, 0, 0, 0, 100, 100}};
  for (const auto& c : cases) {
    // Built anew for each row because fit changes the record in place.
    host::user_item_draw_record r = drawing(nullptr, c.w, c.h);
    Archi_image::fit(r, c.pw, c.ph);
    EXPECT_EQ(r.get<host::user_item_draw::x>(), c.x) << c.pw << "x" << c.ph;
    EXPECT_EQ(r.get<host::user_item_draw::y>(), c.y) << c.pw << "x" << c.ph;
    EXPECT_EQ(r.get<host::user_item_draw::width>(), c.fw) << c.pw << "x" << c.ph;
    EXPECT_EQ(r.get<host::user_item_draw::height>(), c.fh) << c.pw << "x" << c.ph;
  }
}

TEST_F(image_test, colour_bitmap_is_an_eight_by_eight_one_bit_picture_in_the_colour) {
  const Archi_image image(0x10, 0x20, 0x30, "", "");
  host::handle h = image.make_colour_bitmap();
  // 94 bytes are 14 for the file header, 40 for the information header, 8 for two colours and 32
  // for the rows. Eight one-bit pixels fill one byte, padded to 4, and there are eight such rows.
  // The pixels therefore begin at 14 + 40 + 8 = 62, the offset given in the header.
  std::string expected(94, '\0');
  const unsigned char head[] = {'B', 'M', 94, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0, 40,
                                0,   0,   0,  8, 0, 0, 0, 8, 0, 0, 0,  1, 0, 1, 0};
  std::memcpy(expected.data(), head, sizeof head);
  // Bitmap colours are stored blue, green, red, so 0x10, 0x20, 0x30 appear reversed. Both entries
  // are the same, which makes the bitmap plain whatever its bits say.
  const unsigned char table[] = {0x30, 0x20, 0x10, 0, 0x30, 0x20, 0x10, 0};
  std::memcpy(expected.data() + 54, table, sizeof table);
  std::memset(expected.data() + 62, 0xFF, 32);
  EXPECT_EQ(handle_bytes(h), expected);
  // make_colour_bitmap hands the handle over to the caller; without this the leak check in
  // TearDown would fail.
  BMKillHandle(&h);

  auto picture = image.load();
  ASSERT_TRUE(picture) << "an empty name always loads";
  EXPECT_EQ(picture->format(), 1);
  // The picture is already a bitmap, so the host's conversion must not have been asked.
  EXPECT_EQ(hostsim::pictures::conversions(), 0);
}

TEST_F(image_test, loads_files_parts_and_sections_converting_all_but_bitmaps_once) {
  const std::string bmp = dib({});
  // The form is what goes in and the second string is what the host's conversion makes of it; both
  // use the same size and colour so that they can be compared.
  const std::string form = hostsim::pictures::picture_form(3, 2, 0x112233);
  const std::string converted = hostsim::pictures::converted(3, 2, 0x112233);
  hostsim::files::put_file(folder + "plain.bmp", bmp);
  hostsim::files::put_file(folder + "drawn.gif", form);
  struct row {
    const char* what;
    Archi_image image;
    std::string expected;
    int32_t conversions;
  };
  std::vector<row> cases;
  cases.push_back({"bitmap file", Archi_image("plain.bmp", folder), bmp, 0});
  cases.push_back({"gif file", Archi_image("drawn.gif", folder), converted, 1});
  add_picture_part(u"Logo.bmp", bmp);
  cases.push_back({"picture part", Archi_image("Logo.bmp", ""), bmp, 0});
  auto& sectioned = hostsim::library::add({4, u"Sign", u"Sign.lpo", "{S}-{1}", ""});
  // The part's data lies in a section of the library entry and no file is put in place, so this
  // row loads without reading a picture file.
  sectioned.sections[{'GIFF', -1}].data.assign(form.begin(), form.end());
  cases.push_back({"section", Archi_image("Sign.lpo", ""), converted, 1});
  for (auto& c : cases) {
    // The host's counter runs on across the rows, so the difference is taken: 0 for a bitmap, 1
    // for the others.
    const int32_t before = hostsim::pictures::conversions();
    auto picture = c.image.load();
    ASSERT_TRUE(picture) << c.what;
    // Converted pictures report the bitmap format, not the one they were stored in.
    EXPECT_EQ(picture->format(), 1) << c.what;
    EXPECT_EQ(handle_bytes(picture->data()), c.expected) << c.what;
    EXPECT_EQ(hostsim::pictures::conversions() - before, c.conversions) << c.what;
  }
  EXPECT_FALSE(Archi_image("Missing.lpo", "").load()) << "no such part";
  EXPECT_FALSE(Archi_image("absent.bmp", folder).load()) << "no such file";
  EXPECT_FALSE(Archi_image("plain.txt", folder).load()) << "no format";
}

TEST_F(image_test, draw_letterboxes_and_hands_rows_and_header_to_stretch_dib_bits) {
  struct row {
    const char* what;
    dib_spec spec;
    std::string call;
  };
  // The offset of the rows counts from the information header: 40 + 256 * 4 = 1064 for a full
  // colour table, 40 + 3 * 4 = 52 for three colours, and 40 + 12 = 52 for three masks. A height of
  // -20 marks rows stored from the top; drawing uses 20, so the picture fits as 50 by 100 with a
  // margin of 25.
  const std::vector<row> cases = {
      {"24 bits",
       {200, 100, 24},
       "StretchDIBits dc1 0 25 100 50 0 0 200 100 rows=header+40 0 0xcc0020"},
      {"8 bits, colour table",
       {100, 200, 8},
       "StretchDIBits dc1 25 0 50 100 0 0 100 200 rows=header+1064 0 0xcc0020"},
      {"8 bits, 3 colours",
       {10, 10, 8, 0, 3},
       "StretchDIBits dc1 0 0 100 100 0 0 10 10 rows=header+52 0 0xcc0020"},
      {"32 bits, masks",
       {10, 10, 32, 3},
       "StretchDIBits dc1 0 0 100 100 0 0 10 10 rows=header+52 0 0xcc0020"},
      {"top down",
       {10, -20, 24},
       "StretchDIBits dc1 25 0 50 100 0 0 10 20 rows=header+40 0 0xcc0020"},
      {"header of 124",
       {4, 4, 24, 0, 0, 124},
       "StretchDIBits dc1 0 0 100 100 0 0 4 4 rows=header+124 0 0xcc0020"}};
  for (const auto& c : cases) {
    // Clears the log and restarts the naming of device contexts, since each expected call names
    // dc1.
    hostsim::gdi::reset();
    hostsim::files::put_file(folder + "p.bmp", dib(c.spec));
    HDC dc = hostsim::gdi::open_dc();
    Archi_image("p.bmp", folder).draw(drawing(dc, 100, 100));
    // Comparing the whole list also demands that the picture is drawn exactly once.
    EXPECT_EQ(stretches(), std::vector<std::string>{c.call}) << c.what;
    EXPECT_TRUE(hostsim::gdi::problems().empty()) << c.what;
    hostsim::gdi::close_dc(dc);
  }
}

TEST_F(image_test, resource_kind_answers_its_id_without_loading_and_pictures_live_with_the_image) {
  Archi_image resource(77);
  // Values that image_info has no reason to answer, so a result left unwritten shows up.
  int32_t kind = -5;
  intptr_t data = -5;
  // Taken just before the call, so the comparison below covers image_info alone.
  const uint64_t file_calls = hostsim::files::calls();
  resource.image_info(kind, data);
  EXPECT_EQ(kind, 3);
  EXPECT_EQ(data, 77);
  EXPECT_EQ(hostsim::files::calls(), file_calls) << "nothing is read";

  hostsim::files::put_file(folder + "p.bmp", dib({}));
  {
    Archi_image image("p.bmp", folder);
    image.image_info(kind, data);
    EXPECT_EQ(kind, 2);
    // 0x28 is 40, the size that opens the information header, in little-endian order. The pointer
    // therefore leads past the 14-byte file header.
    EXPECT_EQ(std::memcmp(reinterpret_cast<const void*>(data), "\x28\0\0\0", 4), 0)
        << "the information header";
    // The image owns what it hands out and keeps one picture at a time, so the count stays at one
    // more. An address from an earlier hand-out must not be used after the next.
    EXPECT_TRUE(image.picture_data());
    EXPECT_EQ(live_handles(), handles_before_ + 1) << "the next hand-out replaces the last";
    // If a copy shared the handle instead of starting without one, both images would try to free
    // it at the end of this block.
    const Archi_image copy(image);
    EXPECT_EQ(live_handles(), handles_before_ + 1) << "a copy holds nothing";
  }
  EXPECT_EQ(live_handles(), handles_before_) << "nothing left once the image goes";
}

namespace {

// Supplies the name and leaves the rest to Archi_dialog, which is enough to open it and append an
// item.
class picture_dialog : public Archi_frame::Archi_dialog {
 public:
  std::string name() const override { return "Picture Dialog"; }
};

}  // namespace

TEST_F(image_test, set_item_picture_hands_the_place_of_the_loaded_handle_to_the_item) {
  const std::string bmp = dib({4, 4, 24});
  hostsim::files::put_file(folder + "p.bmp", bmp);
  picture_dialog dialog;
  ASSERT_TRUE(dialog.open_modeless(false));
  const int16_t item = dialog.append_item(16, 0, 0, 0, 0, 20, 20);
  Archi_image image("p.bmp", folder);
  dialog.set_item_picture(item, &image);
  // The picture set just before must survive this call; the checks below read the item after both.
  dialog.set_item_picture(item, nullptr);
  const auto* state = hostsim::dg::find(dialog.get_dialog_id())->item(item);
  EXPECT_NE(state->image, 0) << "the second call, with no picture, does nothing";
  // The item sees the whole file, its 14-byte header included, and not just the part from the
  // information header on.
  EXPECT_EQ(state->image_bytes, bmp.size());
  EXPECT_TRUE(hostsim::dg::errors().empty());
  // Comes after the checks, because the item's state is looked up through the open dialog.
  dialog.close_modeless();
}

// ---- Damaged pictures ----

TEST_F(image_test, damaged_pictures_load_as_none_and_draw_nothing) {
  struct row {
    const char* what;
    std::string bytes;
  };
  std::string bad_magic = dib({});
  bad_magic[0] = 'X';
  // Each row breaks one rule a loader must check before it reads on. For "rows a byte short",
  // three pixels of 24 bits take 9 bytes, padded to 12, so three rows need 36 bytes and 35 are
  // refused. Negative heights are legal, but -40000 is as far out of range as a width of 40000.
  const std::vector<row> cases = {{"20 bytes", dib({}).substr(0, 20)},
                                  {"empty", ""},
                                  {"not BM", bad_magic},
                                  {"biSize 1000", dib({2, 2, 24, 0, 0, 1000, 1, 0, 900})},
                                  {"biSize 12", dib({2, 2, 24, 0, 0, 12})},
                                  {"two planes", dib({2, 2, 24, 0, 0, 40, 2})},
                                  {"width 0", dib({0, 2, 24})},
                                  {"width 40000", dib({40000, 1, 24})},
                                  {"height 0", dib({2, 0, 24})},
                                  {"height -40000", dib({1, -40000, 24})},
                                  {"colours past the end", dib({2, 2, 8, 0, 300, 40, 1, 0, 100})},
                                  {"rows a byte short", dib({3, 3, 24, 0, 0, 40, 1, 0, 1})},
                                  {"masks missing", dib({2, 2, 32, 3, 0, 40, 1, 0, 13})},
                                  {"24 bits with masks", dib({2, 2, 24, 3})},
                                  {"unknown compression", dib({2, 2, 24, 7})},
                                  {"rle8 past the end", dib({2, 2, 8, 1, 0, 40, 1, 5000, 4000})},
                                  {"odd depth", dib({2, 2, 7})}};
  for (const auto& c : cases) {
    hostsim::gdi::reset();
    hostsim::files::put_file(folder + "bad.bmp", c.bytes);
    Archi_image image("bad.bmp", folder);
    // The ways to a picture are tried in turn: load, picture_data, image_info and draw. Each has
    // to cope with the damage by itself, as a caller may use any one of them first.
    EXPECT_FALSE(image.load()) << c.what;
    EXPECT_EQ(image.picture_data(), nullptr) << c.what;
    // Starting from -1 shows that the zeros below are written by image_info and were not left
    // over.
    int32_t kind = -1;
    intptr_t data = -1;
    image.image_info(kind, data);
    EXPECT_EQ(kind, 0) << c.what;
    EXPECT_EQ(data, 0) << c.what;
    HDC dc = hostsim::gdi::open_dc();
    image.draw(drawing(dc, 50, 50));
    EXPECT_TRUE(stretches().empty()) << c.what;
    hostsim::gdi::close_dc(dc);
    // Checked for each row while the image still exists, so a damaged picture may not even be kept
    // until the image goes.
    EXPECT_EQ(live_handles(), handles_before_) << c.what;
  }
  // A compressed picture whose data fits is drawn.
  hostsim::files::put_file(folder + "rle.bmp", dib({2, 2, 8, 1, 0, 40, 1, 16}));
  // The counterpart of the rle8 row above: there a stated size of 5000 runs past the data, here 16
  // fits. It shows that compression alone is no reason to refuse.
  EXPECT_TRUE(Archi_image("rle.bmp", folder).load());
}

TEST_F(image_test, a_failing_read_or_conversion_loads_none_and_frees_what_it_made) {
  hostsim::files::put_file(folder + "p.bmp", dib({}));
  hostsim::files::put_file(folder + "p.gif", hostsim::pictures::picture_form(2, 2, 0xff0000));
  const Archi_image bmp("p.bmp", folder), gif("p.gif", folder);
  // Both load while nothing is disturbed, so the failures below come from the injected faults and
  // not from the files.
  ASSERT_TRUE(bmp.load());
  ASSERT_TRUE(gif.load());

  // The read answers without delivering the file's length.
  hostsim::files::inject({"IOFileReadBin", 0, 0});
  // The injected read reports success with no bytes, so the loader has to compare the delivered
  // length and not just the error code.
  EXPECT_FALSE(bmp.load()) << "a short read";
  hostsim::files::clear_faults();
  // One step of reading a file fails at a time; clearing the fault in between keeps a failure from
  // being put down to the wrong function.
  for (const char* function :
       {"IOFileMake", "IOFileGetStatus", "IOFileOpen", "IOFileGetDataLength"}) {
    hostsim::files::inject({function, 0, host::err_access_denied});
    EXPECT_FALSE(bmp.load()) << function;
    hostsim::files::clear_faults();
  }

  hostsim::pictures::fail_with(host::err_bad_parameter);
  EXPECT_FALSE(gif.load()) << "the conversion fails";
  hostsim::pictures::fail_with(0);
  // 30 bytes end inside the information header, which with the file header needs 54. The result of
  // a conversion is thus checked like a file.
  hostsim::pictures::answer_with(dib({}).substr(0, 30));
  EXPECT_FALSE(gif.load()) << "the conversion answers a damaged picture";
  // Gives the conversion its normal answer back; the loop below ends for the gif only when a load
  // succeeds.
  hostsim::pictures::answer_with(std::nullopt);

  // Each allocation of a load failing in turn.
  for (const Archi_image* image : {&bmp, &gif}) {
    // Fails the first allocation, then the second, and so on. Once nth exceeds the number a load
    // makes, the load succeeds and the loop ends, so the steps adapt when the loader allocates
    // more or less often.
    for (uint64_t nth = 1;; ++nth) {
      hostsim::memory::fail_allocation(nth);
      std::unique_ptr<Archi_picture> picture;
      // A failed allocation may surface as an exception or as an empty picture; both are accepted,
      // provided that nothing is left behind.
      try {
        picture = image->load();
      } catch (const host::out_of_memory&) {
      }
      // Disarms the fault before the checks, so that it cannot strike an allocation outside the
      // load.
      hostsim::memory::fail_allocation(0);
      if (picture) break;
      EXPECT_EQ(live_handles(), handles_before_) << "allocation " << nth;
      // Stops a load that fails for some other reason, which would otherwise keep the loop running
      // without end.
      ASSERT_LT(nth, 20u);
    }
  }
  // The picture of the last, successful round belongs to the loop body and is gone by now, so the
  // count is back at its start.
  EXPECT_EQ(live_handles(), handles_before_);
}

/*
 * Runs dialogs against the simulated host and checks what reaches their handlers, what the host
 * was asked to do, and what is left afterwards. A modal case scripts its clicks and calls first,
 * because the script plays inside the blocking run; values that exist only during the run are
 * captured by lambdas in that script. Modeless dialogs and palettes return at once and keep a
 * dialog id until they are closed. The last group registers two probe tasks with the application
 * and runs a dialog as a task beside them, so that suspending, resuming and unregistering show up
 * in one shared log.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "dialog_fixture.h"
#include "framework/app/application.h"
#include "probe_task.h"

using namespace Archi_frame;
namespace dg = hostsim::dg;

namespace {

using run_test = dialog_test;

// ---- A modal run ----

TEST_F(run_test, modal_run_learns_the_id_from_init_and_forgets_it_on_close) {
  std::vector<std::string> log;
  log_dialog d("main", &log);
  d.answer = 0;  // clicks keep the dialog open
  // Starts at a value no step produces, so a script call that never ran cannot pass for an id of 0
  // or a real one.
  int16_t id_during = -100;
  dg::script_modal(
      {dg::call([&](const dg::dialog_state&) { id_during = d.get_dialog_id(); }), dg::click(3)});
  ASSERT_EQ(d.get_dialog_id(), 0);

  const int16_t answer = d.run_modal();

  // By now the dialog has dropped its id, so the host's list of closed dialogs is where the id of
  // this run can still be read.
  ASSERT_EQ(dg::closed().size(), 1u);
  const int16_t host_id = dg::closed().back().id;
  EXPECT_NE(host_id, 0);
  EXPECT_EQ(d.id_at_init, host_id);
  EXPECT_EQ(id_during, host_id);
  EXPECT_EQ(d.get_dialog_id(), 0);
  // The click on 3 answered 0; the host's own close (item -1) answered 0 too.
  EXPECT_EQ(answer, 0);
  // The script has no closing step. Once it is used up the host closes the dialog itself, which
  // arrives as a click on item -1 before the close message.
  EXPECT_EQ(log, (std::vector<std::string>{"main.on_init(0)", "main.create_items(0)",
                                           "main.on_click(3,0)", "main.on_click(-1,0)",
                                           "main.on_close(0)"}));
  EXPECT_TRUE(dg::errors().empty());
}

TEST_F(run_test, a_non_zero_click_answer_ends_the_run_and_is_its_answer) {
  std::vector<std::string> log;
  log_dialog d("main", &log);
  // A non-zero answer from the click handler ends the run at that click, and the same 5 travels on
  // to on_close and out of run_modal.
  d.answer = 5;
  dg::script_modal({dg::click(5)});
  EXPECT_EQ(d.run_modal(), 5);
  EXPECT_EQ(log.back(), "main.on_close(5)");
}

TEST_F(run_test, an_unscripted_dialog_closes_through_the_default_close_box_answer) {
  // Overrides the name alone, so the click on item -1 is answered by the base class and not by a
  // logging handler.
  struct plain : Archi_dialog {
    std::string name() const override { return "plain"; }
  } d;
  EXPECT_EQ(d.run_modal(), 2);  // the default click handler answers 2 for item -1
  EXPECT_EQ(d.get_dialog_id(), 0);
}

TEST_F(run_test, run_modal_on_an_open_dialog_answers_0_without_a_host_call) {
  log_dialog d("main", nullptr);
  d.answer = 0;
  // Starts at -1 so that the 0 checked below must have come from the nested call.
  int16_t nested = -1;
  std::size_t host_calls_before = 0, host_calls_after = 0;
  dg::script_modal({dg::call([&](const dg::dialog_state&) {
    // Counting host calls on both sides of the nested run shows that it gave up before reaching
    // the host, not that the host refused it.
    host_calls_before = dg::calls().size();
    nested = d.run_modal();
    host_calls_after = dg::calls().size();
  })});
  d.run_modal();
  EXPECT_EQ(nested, 0);
  EXPECT_EQ(host_calls_after, host_calls_before);
  EXPECT_EQ(calls_of("DGModalDialog").size(), 1u);
}

TEST_F(run_test, the_dialog_is_opened_with_the_resource_module_active) {
  log_dialog d("main", nullptr);
  int depth_during = 0;
  // The depth is read from inside the run, since the module is switched back before run_modal
  // returns. The single restored entry shows that the switch was undone exactly once.
  dg::script_modal(
      {dg::call([&](const dg::dialog_state&) { depth_during = dialog_probe::s.depth; })});
  d.run_modal();
  EXPECT_EQ(depth_during, 1);
  EXPECT_EQ(dialog_probe::s.restored, std::vector<int32_t>{dialog_probe::previous_module});
}

// Calls the static callback directly, with no host dialog behind it. The arguments are message,
// dialog id, item, user data and a last value handed to the handler: callback(1, 9, 0, user, 4)
// ends in on_init(4).
TEST_F(run_test, callback_routing) {
  std::vector<std::string> log;
  log_dialog d("main", &log);
  // No user data: nothing is reached.
  EXPECT_EQ(Archi_dialog::callback(1, 9, 0, 0, 0), 0);
  EXPECT_EQ(Archi_dialog::callback(4, 9, 3, 0, 0), 0);
  EXPECT_TRUE(log.empty());

  // The pointer is turned into its base type before it becomes an integer. The integer carries no
  // type, and a derived pointer need not have the same address as its base.
  const auto user = reinterpret_cast<DGUserData>(static_cast<Archi_dialog*>(&d));
  // The initialisation always overwrites the id.
  d.set_dialog_id(12);
  EXPECT_EQ(Archi_dialog::callback(1, 9, 0, user, 4), 0);
  EXPECT_EQ(d.get_dialog_id(), 9);
  EXPECT_EQ(log, (std::vector<std::string>{"main.on_init(4)", "main.create_items(4)"}));
  // Another dialog id, and the dialog has no pages.
  log.clear();
  EXPECT_EQ(Archi_dialog::callback(4, 10, 3, user, 0), 0);
  EXPECT_TRUE(log.empty());
  // Its own id reaches the handler, which answers 7.
  EXPECT_EQ(Archi_dialog::callback(4, 9, 3, user, 1), 7);
  EXPECT_EQ(log, std::vector<std::string>{"main.on_click(3,1)"});
  // The host never opened dialog 9. A dialog destroyed while it holds an id is closed through the
  // host, so the id is taken away before d goes out of scope.
  d.set_dialog_id(0);
}

// ---- Modeless dialogs and palettes ----

TEST_F(run_test, modeless_dialog_open_show_and_close) {
  std::vector<std::string> log;
  auto* d = new log_dialog("main", &log);
  ASSERT_TRUE(d->open_modeless(false));
  const int16_t id = d->get_dialog_id();
  ASSERT_NE(dg::find(id), nullptr);
  EXPECT_FALSE(d->is_modeless_visible());
  EXPECT_TRUE(d->is_dialog_open());
  // Unlike a modal run, opening switches back from the resource module before it returns, while
  // the dialog itself stays open.
  EXPECT_EQ(dialog_probe::s.depth, 0);
  EXPECT_EQ(dialog_probe::s.restored.size(), 1u);

  // Opening again shows it instead.
  EXPECT_TRUE(d->open_modeless(true));
  EXPECT_EQ(calls_of("DGModelessInit").size(), 1u);
  // The call text ends with the dialog's resource, which is 0 here because none was given to the
  // constructor.
  EXPECT_EQ(calls_of("DGShowModelessDialog"),
            std::vector<std::string>{"DGShowModelessDialog " + std::to_string(id) + " 0"});
  EXPECT_TRUE(d->is_modeless_visible());
  d->set_modeless_status(3);
  EXPECT_EQ(d->get_modeless_status(), 3);

  // Closing clears the id and sends on_close, but the object lives on: it is still queried below
  // and then deleted by the test.
  d->close_modeless();
  EXPECT_EQ(d->get_dialog_id(), 0);
  EXPECT_EQ(dg::find(id), nullptr);
  EXPECT_FALSE(d->is_dialog_open());
  EXPECT_EQ(log.back(), "main.on_close(0)");
  delete d;
}

TEST_F(run_test, destroying_an_open_dialog_closes_it) {
  int16_t id = 0;
  {
    // The inner scope destroys the dialog while it is open. The id is copied out first, because
    // the host has to be asked about it afterwards.
    log_dialog d("main", nullptr);
    ASSERT_TRUE(d.open_modeless(true));
    id = d.get_dialog_id();
  }
  EXPECT_EQ(dg::find(id), nullptr);
  EXPECT_EQ(calls_of("DGModelessClose"),
            std::vector<std::string>{"DGModelessClose " + std::to_string(id)});
}

TEST_F(run_test, palette_with_and_without_an_identifier) {
  const DGPaletteId palette{};
  log_dialog with("with", nullptr);
  // With an identifier the palette is made by the dockable call, then has its event processing
  // begun, and is visible even though the first argument is false.
  ASSERT_TRUE(with.open_palette(false, &palette));
  const std::string id = std::to_string(with.get_dialog_id());
  EXPECT_EQ(calls_of("DGCreateDockablePalette").size(), 1u);
  EXPECT_EQ(calls_of("DGBeginProcessEvents"),
            std::vector<std::string>{"DGBeginProcessEvents " + id});
  EXPECT_EQ(calls_of("DGShowModelessDialog"),
            std::vector<std::string>{"DGShowModelessDialog " + id + " -32768"});
  EXPECT_TRUE(with.is_modeless_visible());

  log_dialog without("without", nullptr);
  // Without an identifier the same method falls back to the plain modeless call. The count of 1
  // shows that the first palette did not use that call.
  ASSERT_TRUE(without.open_palette(true, nullptr));
  EXPECT_EQ(calls_of("DGModelessInit").size(), 1u);
  EXPECT_TRUE(without.is_modeless_visible());

  // Makes the create call answer 0. The refused palette must then report false, begin no event
  // processing (the count stays at 1 from the first palette) and still switch the module back.
  hostsim::faults::arm({"DGCreateDockablePalette", std::nullopt, 0, 0});
  log_dialog refused("refused", nullptr);
  EXPECT_FALSE(refused.open_palette(true, &palette));
  EXPECT_EQ(calls_of("DGBeginProcessEvents").size(), 1u);
  EXPECT_EQ(dialog_probe::s.depth, 0);
}

// ---- A dialog run as a task ----

// Hears its messages as a task and dispatches them itself.
class task_dialog : public log_dialog {
 public:
  using log_dialog::log_dialog;
  std::vector<std::vector<int64_t>> records;  // kind, code, dialog id, item, first, second word
  bool throw_on_click = false;
  // Each message is recorded before anything can throw, so a failing click is noted too.
  // Dispatching then leads to the same on_... handlers that a plain dialog run reaches.
  bool on_dialog_message(Archi_dialog_message& m) override {
    records.push_back(
        {m.kind(), m.message(), m.dialog_id(), m.item_id(), m.first_word(), m.second_word()});
    if (throw_on_click && m.get_code() == 4) throw std::runtime_error("handler failed");
    dispatch(*this, m);
    return true;
  }
};

// Two non-exclusive probes stand in for the tasks already running. They write to one shared log,
// so the order between them can be checked as well as the calls.
class task_run_test : public dialog_test {
 protected:
  void SetUp() override {
    dialog_test::SetUp();
    a_ = new probe_task("A", false, &tasks_log_);
    b_ = new probe_task("B", false, &tasks_log_);
    app().add_task(a_, false);
    app().add_task(b_, false);
  }
  void TearDown() override {
    // The application holds plain pointers to the probes, so they are taken off its list before
    // they are deleted.
    app().remove_task(a_);
    app().remove_task(b_);
    delete a_;
    delete b_;
    dialog_test::TearDown();
  }
  static Archi_application& app() { return the_application(); }

  std::vector<task_call> tasks_log_;
  probe_task* a_ = nullptr;
  probe_task* b_ = nullptr;
};

TEST_F(task_run_test, modal_task_is_the_exclusive_active_task_while_it_runs) {
  std::vector<std::string> log;
  task_dialog d("main", &log);
  d.answer = 0;
  const DGUserData user_value = 0x1234;
  bool active_during = false;
  std::size_t listed_during = 0;
  std::vector<task_call> log_during;
  dg::script_modal({dg::call([&](const dg::dialog_state&) {
                      active_during = app().active_task() == &d;
                      listed_during = app().tasks().size();
                      // Copied while the dialog is still running. Afterwards the log also holds
                      // the resume calls, and the two moments could not be told apart.
                      log_during = tasks_log_;
                    }),
                    dg::click(5), dg::message(12, 0, 0x30002)});

  const int16_t answer = d.run_as_task(user_value, true);

  EXPECT_TRUE(active_during);
  // The running dialog is the active task but does not raise the number of listed tasks.
  EXPECT_EQ(listed_during, 2u);
  EXPECT_EQ(log_during, (std::vector<task_call>{{"A", "suspend", 0, ""}, {"B", "suspend", 0, ""}}));
  // Every message arrived as a dialog-message record with the caller's value as the first word.
  const int64_t id = dg::closed().back().id;
  EXPECT_EQ(d.records, (std::vector<std::vector<int64_t>>{{11, 1, id, 0, user_value, 0},
                                                          {11, 4, id, 5, user_value, 0},
                                                          {11, 12, id, 0, user_value, 0x30002},
                                                          {11, 4, id, -1, user_value, 0},
                                                          {11, 3, id, 0, user_value, 0}}));
  // The message word 0x30002 reaches the handler as its two 16-bit halves, low half first: 2, then
  // 3.
  EXPECT_EQ(log, (std::vector<std::string>{"main.on_init(0)", "main.create_items(0)",
                                           "main.on_click(5,0)", "main.on_message_12(2,3)",
                                           "main.on_click(-1,0)", "main.on_close(0)"}));
  // The records' result is what the host hears, so no click ends the run: the host closes it.
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(app().active_task(), nullptr);
  EXPECT_EQ(app().tasks(), (std::vector<Archi_task*>{a_, b_}));
  // Tasks are resumed in the order in which they were suspended, not in reverse.
  EXPECT_EQ(tasks_log_, (std::vector<task_call>{{"A", "suspend", 0, ""},
                                                {"B", "suspend", 0, ""},
                                                {"A", "resume", 0, ""},
                                                {"B", "resume", 0, ""}}));
  EXPECT_EQ(dialog_probe::s.restored.size(), 1u);
}

TEST_F(task_run_test, a_failing_handler_still_unregisters_the_dialog) {
  task_dialog d("main", nullptr);
  d.throw_on_click = true;
  dg::script_modal({dg::click(1)});
  // The exception leaves through the host's modal loop. The checks below need the active task
  // cleared, the others resumed and no dialog left open in spite of it.
  EXPECT_THROW(d.run_as_task(0, true), std::runtime_error);
  EXPECT_EQ(app().active_task(), nullptr);
  EXPECT_EQ(app().tasks(), (std::vector<Archi_task*>{a_, b_}));
  EXPECT_EQ(tasks_log_.back(), (task_call{"B", "resume", 0, ""}));
  EXPECT_TRUE(dg::open_dialogs().empty());
}

TEST_F(task_run_test, modeless_task_opens_shows_and_unregisters) {
  task_dialog d("main", nullptr);
  // A modeless run returns 0 at once. The dialog stays open, yet it is no longer the application's
  // business as a task.
  EXPECT_EQ(d.run_as_task(0, false), 0);
  const int16_t id = d.get_dialog_id();
  ASSERT_NE(id, 0);
  EXPECT_TRUE(d.is_modeless_visible());
  EXPECT_EQ(app().tasks(), (std::vector<Archi_task*>{a_, b_}));
  // Not exclusive: nobody was suspended.
  EXPECT_TRUE(tasks_log_.empty());
  d.close_modeless();

  // A refused opening also answers 0, the same as a successful one, so the dialog id is what tells
  // the two apart.
  hostsim::faults::arm({"DGModelessInit", std::nullopt, 0, 0});
  task_dialog refused("refused", nullptr);
  EXPECT_EQ(refused.run_as_task(0, false), 0);
  EXPECT_EQ(refused.get_dialog_id(), 0);
  EXPECT_EQ(app().tasks(), (std::vector<Archi_task*>{a_, b_}));
  EXPECT_TRUE(calls_of("DGShowModelessDialog " + std::to_string(id)).size() == 1u);
}

}  // namespace

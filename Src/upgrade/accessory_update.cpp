/*
 * Replaces old accessory objects with new coverings linked to their host elements. A menu or
 * module command starts run in an undo step; for each table row, upgrade_part collects the objects
 * with the old name and passes them one by one to upgrade_object, which finds the host, builds the
 * new covering, has the host type's operation place it and erases the old object once the link is
 * confirmed. Objects without a host or with a failed upgrade gather in unlinked_objects_, which
 * finish selects and reports. That list, the count and the host finder are set up anew for each
 * run.
 */
#include "Src/upgrade/accessory_update.h"

#include <cstring>

#include "Src/coverings/plates/roof_covering.h"
#include "Src/coverings/plates/slab_covering.h"
#include "Src/coverings/wall/wall_covering.h"
#include "Src/kinds/covering_kinds.h"
#include "Src/upgrade/host_match.h"
#include "Src/upgrade/upgrade_link.h"
#include "framework/app/application.h"
#include "framework/app/event.h"
#include "framework/app/notify.h"
#include "framework/app/progress.h"
#include "framework/app/undo_guard.h"
#include "framework/base/exception.h"
#include "framework/base/text_helpers.h"
#include "framework/construction/wall.h"
#include "framework/elements/group_suspension.h"
#include "framework/elements/memo_release.h"
#include "framework/elements/plan.h"
#include "framework/elements/select.h"
#include "framework/library/attribute.h"
#include "framework/library/object.h"
#include "framework/library/project.h"
#include "framework/library/specification.h"
#include "host/attribute_records.h"
#include "host/wall_records.h"

using namespace Archi_frame;

namespace {

namespace eh = host::element_header;

constexpr uint32_t wall_type = kind_facts(covering_kind::wall).host_type;
constexpr uint32_t slab_type = kind_facts(covering_kind::slab).host_type;
constexpr uint32_t roof_type = kind_facts(covering_kind::roof).host_type;
constexpr uint32_t object_type = 6;
constexpr uint32_t layer_attribute = 2;

// One replacement: the part name to look for, the name of the part to create, the kind that
// decides the host type, and the old object's boolean parameter that tells the side.
struct upgrade_row {
  const char* old_name;
  const char* new_name;
  int32_t kind;
  const char* side_parameter;
};
constexpr upgrade_row rows[] = {
    {"WallKestor", "Veltrane Wall Covering", covering_kind::wall, "ac_refside"},
    {"Roof Kestor", "Veltrane Roof Covering", covering_kind::roof, "ac_roof_type"},
    {"VQ Decking Kestor", "Veltrane Decking", covering_kind::slab, "ac_slab_side"},
    {"Foundation Kestor", "Veltrane Foundation", covering_kind::slab, "ac_slab_side"},
    {"Pre-Cast Slab Kestor", "Veltrane Pre-Cast Slab", covering_kind::slab, "ac_slab_side"},
};

// The first row of the host type decides, so rows sharing a host type must name the same
// parameter, as the three slab rows do. A type outside the table gives null, and the side then
// stays false.
const char* side_parameter_of(uint32_t host_type) {
  for (const upgrade_row& r : rows)
    if (kind_facts(r.kind).host_type == host_type) return r.side_parameter;
  return nullptr;
}

// The link kind of the coverings of a host type (walls' for any other type).
coverings::covering_link_kind link_kind_of(uint32_t host_type) {
  const covering_kind_facts* kind = kind_of_host_type(host_type);
  // A missing kind and a kind without a link kind both fall back to the wall's.
  return (kind && kind->link_kind ? *kind : kind_facts(covering_kind::wall)).link_kind;
}

}  // namespace

// The operations are plain function pointers preset to the real upgrades; set_operation can
// replace them one host type at a time.
accessory_update::accessory_update()
    : wall_operation_(&coverings::wall_upgrade_object),
      slab_operation_(&coverings::slab_upgrade_object),
      roof_operation_(&coverings::roof_upgrade_object) {}

accessory_update::~accessory_update() = default;

bool accessory_update::on_menu_command(Archi_menu_event& event) {
  if (event.menu_id() != upgrade_menu) return false;
  // The undo step spans the whole run, so one undo takes back all its replacements.
  run_in_undo_step(name(), [this] { run(false); });
  return true;
}

bool accessory_update::on_module_command(Archi_module_event& event) {
  if (event.command_id() != upgrade_command) return false;
  run_in_undo_step(name(), [this, silent = event.silent()] { run(silent); });
  return true;
}

void accessory_update::set_operation(uint32_t host_type, upgrade_operation operation) {
  if (host_type == wall_type) wall_operation_ = operation;
  if (host_type == slab_type) slab_operation_ = operation;
  if (host_type == roof_type) roof_operation_ = operation;
}

// An unknown host type gives null, which upgrade_object turns into a failed upgrade without
// calling anything.
accessory_update::upgrade_operation accessory_update::operation_of(uint32_t host_type) const {
  if (host_type == wall_type) return wall_operation_;
  if (host_type == slab_type) return slab_operation_;
  if (host_type == roof_type) return roof_operation_;
  return nullptr;
}

// Group suspension is put back and the index dropped however the run ends.
std::string accessory_update::run(bool silent) {
  unlinked_objects_.clear();
  upgraded_count_ = 0;
  Archi_plan& plan = the_application().get_project().get_plan();
  // Suspension is switched on only if it was off, and only then switched off again; a suspension
  // the user had set survives the run.
  const bool suspend = !group_suspension();
  if (suspend) set_group_suspension(true);
  finder_ = std::make_unique<upgrade::host_finder>(plan, use_host_index_);
  std::string result;
  try {
    Archi_progress progress;
    progress.set_close_on_destruction(true);
    // Five phases, one for each row of the table; a new row needs this number raised too.
    progress.open("Upgrading Accessories", 5);
    for (const upgrade_row& r : rows)
      upgrade_part(r.old_name, r.new_name, kind_facts(r.kind).host_type, progress);
    // The finder and the suspension serve only the search and replacement, so both are gone before
    // finish changes the selection and shows its notice.
    finder_.reset();
    if (suspend) set_group_suspension(false);
    result = finish(silent);
    progress.close();
  } catch (...) {
    finder_.reset();
    unlinked_objects_.clear();
    if (suspend) set_group_suspension(false);
    throw;
  }
  return result;
}

std::string accessory_update::finish(bool silent) {
  std::string text;
  // Unlinked objects take precedence over the count: with 3 upgraded and 1 left over, the text
  // speaks only of the one left over.
  if (!unlinked_objects_.empty()) {
    Archi_plan& plan = the_application().get_project().get_plan();
    Archi_select set(nullptr, 20);
    // An existing selection is collected into the set before the unlinked objects join it, and
    // apply acts on those elements alone.
    if (plan.use_selection()) {
      select_visitor add(set);
      plan.for_each_element(add);
    }
    plan.leave_list();
    set.apply(true);
    // The set owns the copies from here on.
    for (auto& o : unlinked_objects_) set.add(o.release(), true);
    unlinked_objects_.clear();
    text =
        "Some Accessory Objects could not be upgraded as no Host element was found for them to "
        "link to.  These objects have been selected for you.  They will need to be deleted and "
        "replaced manually using the new tool.";
  } else if (upgraded_count_ == 0) {
    text = "No Accessory objects could be found to upgrade.";
  } else if (upgraded_count_ == 1) {
    text = "1 Accessory Object has been Upgraded.";
  } else {
    text = std::to_string(upgraded_count_) + " Accessory Objects have been Upgraded.";
  }
  // Silence drops only the notice; the text is returned either way.
  if (!silent) {
    Archi_warning notice("Warning");
    notice.show(text);
  }
  return text;
}

// The matching objects are collected completely before the first is upgraded, because upgrading
// creates and erases elements and would disturb a running enumeration.
void accessory_update::upgrade_part(const std::string& old_name, const std::string& new_name,
                                    uint32_t host_type, Archi_progress& progress) {
  Archi_plan& plan = the_application().get_project().get_plan();
  Archi_select set(nullptr, 20);
  plan.enable_count_cache();
  if (plan.begin_enumeration(0, object_type, std::make_unique<upgrade::name_match_filter>(old_name),
                             0)) {
    select_visitor add(set);
    plan.for_each_element(add);
  }
  plan.disable_count_cache();
  // Later enumerations are not filtered.
  plan.begin_enumeration(0, 0, nullptr, 0);
  progress.set_phase(old_name, set.count());
  for (int32_t i = 0; i < set.count(); ++i) {
    if (Archi_object* old = Archi_object::cast(set.pick_at(i)->get_element())) {
      upgrade_object(*old, new_name, host_type);
      old->Archi_parameter_memo::clear();  // its parameters are not needed again
      progress.set_value(1);
    }
  }
}

// The object belongs to the set in upgrade_part, which ends with its row, so a copy is kept for
// finish.
void accessory_update::keep_unlinked(Archi_object& old, const std::string& line) {
  unlinked_objects_.push_back(std::make_unique<Archi_object>(old));
  trace_line(line, 0);
}

void accessory_update::upgrade_object(Archi_object& old, const std::string& new_name,
                                      uint32_t host_type) {
  std::unique_ptr<Archi_element> host_element;
  bool side = false;
  // Only the host search and the side parameter are covered here, and only parameter failures;
  // anything else passes on to run and ends the whole upgrade.
  try {
    if (host_type == wall_type) host_element = finder_->find_wall_host(old);
    if (host_type == slab_type) host_element = finder_->find_slab_host(old);
    if (host_type == roof_type) host_element = finder_->find_roof_host(old);
    if (const char* parameter = side_parameter_of(host_type))
      side = old.get_boolean_param(parameter, 0, 0);
  } catch (const Archi_except_param& e) {
    // An old object comes from a user's project: a bad one ends its own upgrade only.
    keep_unlinked(old, "Unreadable Accessory Object for '" + new_name + "': " + e.details());
    return;
  }
  if (!host_element) {
    keep_unlinked(old, "No Host Found for '" + new_name + "'.");
    return;
  }
  if (Archi_wall* wall = Archi_wall::from_element(host_element.get())) {
    const int32_t location = wall->ref_line_location();
    // The side is reversed for two of the reference line locations: at location 1 a true side
    // becomes false, while at location 0 it stays true.
    if (location == 1 || location == 2) side = !side;
  }

  std::unique_ptr<Archi_element> made(Archi_lib_part::create_by_name(new_name, nullptr, 0));
  Archi_object* covering = Archi_object::cast(made.get());
  // The object is neither listed as unlinked nor counted.
  if (!covering) return;  // a part this project's library lacks: the old object stays
  covering->copy_matching(old, false);
  // The new covering takes its layer and story from the old object, after the matching values have
  // been copied.
  const int16_t layer = old.get_head().get<eh::layer>();
  host::element_header_record header = covering->get_head();
  header.set<eh::layer>(layer);
  covering->set_head(header);
  covering->set_modified();
  header.set<eh::story>(old.get_story());
  covering->set_head(header);

  if (std::unique_ptr<Archi_attribute> named{
          the_application().get_project().get_specification().attribute(layer, layer_attribute)})
    trace_line("Current Accessory Layer = " + named->name(), 0);

  host::element_record record;
  const Archi_object::part_record part = covering->get_record();
  std::memcpy(record.data(), part.data(), part.size);
  // The header is laid over the start of the part's record, so the old object's layer and story
  // win over what the part brought. The two copies must stay in this order.
  std::memcpy(record.data(), header.data(), header.size);
  record.set<eh::layer>(layer);
  host::element_memo_record memo;
  covering->get_memo(memo);
  const upgrade_operation operation = operation_of(host_type);
  const host::guid guid = host_element->get_guid();
  // Stands until an operation has answered; with none set for the host type, the traced line ends
  // in "(-1111)". An answer of 0 means success.
  int32_t answer = -1111;
  try {
    if (operation) answer = operation(&guid, side, record, memo);
    // Only a covering standing linked lets the old object go.
    if (answer == 0)
      answer = coverings::confirm_linked(link_kind_of(host_type), guid, side, record);
  } catch (...) {
    Archi_frame::release_memo(memo);
    throw;
  }
  // The memo is released on both ways out of the operation, here and in the catch clause above,
  // whatever the answer.
  Archi_frame::release_memo(memo);
  host_element.reset();
  if (answer != 0) {
    keep_unlinked(old, "Upgrade Failed for '" + new_name + "' (" + std::to_string(answer) + ").");
    return;
  }
  // Erasing comes last: each earlier return leaves the old object in the project.
  old.erase();
  ++upgraded_count_;
}

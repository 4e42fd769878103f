#include "framework/library/parameter_index.h"

#include "framework/base/charset.h"

namespace Archi_frame {

bool parameter_name_index::current(const std::vector<Archi_parameter*>& list) const {
  return built_ && size_ == list.size() && epoch_ == Archi_parameter::name_epoch();
}

void parameter_name_index::build(const std::vector<Archi_parameter*>& list) {
  first_.clear();
  first_.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i)
    first_.emplace(to_lower(list[i]->name()), static_cast<int32_t>(i));  // keeps the first
  size_ = list.size();
  epoch_ = Archi_parameter::name_epoch();
  built_ = true;
}

int32_t parameter_name_index::first(const std::string& lower_name) const {
  const auto it = first_.find(lower_name);
  return it == first_.end() ? -1 : it->second;
}

}  // namespace Archi_frame

// The column covering tool: item 1 of the "Coverings" menu.
#pragma once
#include "Src/accessory_base.h"

class column_accessory : public accessory_base {
 public:
  column_accessory()
      : accessory_base(
            {1, 1, 5, 2, "Column (NZ Accessory)", "Veltrane Column Footing", 'VCCV', 137}) {}
  std::string name() const override { return "Column Accessory"; }
};

// The "ac_" values a column covering takes from its column: pens, fills, line type, material,
// flags, core type and anchor, and the measures, each into a parameter of one exact kind.
#pragma once

namespace Archi_frame {
class Archi_column;
class Archi_object;
}  // namespace Archi_frame

namespace column_values {

// Writes cell (0, 0) of every covering parameter named in the table (compared in lower case)
// whose class is exactly the table's kind; a parameter of another kind, and a measure the
// column cannot give, are left as they are. The covering's memo is not marked modified.
void write(Archi_frame::Archi_column& column, Archi_frame::Archi_object& covering);

}  // namespace column_values

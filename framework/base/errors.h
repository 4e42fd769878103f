#pragma once
// The framework's small error objects. They carry no data and are thrown by value, so a
// handler learns only the class. They are not part of the Archi_exception family.

// Root of the family and the user's cancel of an interactive input live outside the namespace.
class Archi_err {};

// The host answered an interactive input request with anything but 0.
class User_abort_err : public Archi_err {};

namespace Archi_frame {

class Geometry_err : public ::Archi_err {};

// A line through two coincident points, or a side test on a line with a = b = 0.
class Bad_line : public Geometry_err {};

// Parallel lines, or a crossing outside a segment's box.
class No_intersect_err : public Geometry_err {};

}  // namespace Archi_frame

// The common base of doors and windows: a placed library part standing in a host wall, whose
// record gives where it sits along the wall, how high, its size and mirroring. The operations that
// tie an opening to its wall are written once here over the subclass's record copy: the frame
// inside the wall, the copy into another wall, and the hole it cuts, found by letting the host cut
// a temporary wall.
#pragma once
#include <cstdint>
#include <cstring>

#include "framework/geometry/point.h"
#include "framework/geometry/poly_collection.h"
#include "framework/library/lib_part.h"
#include "host/opening_records.h"

namespace Archi_frame {

class Archi_joinery : public Archi_lib_part {
 public:
  using opening_record = host::record<host::joinery::copied_size>;
  // A field of the record copy, read and written through its bytes (they need not be aligned).
  class double_ref {
   public:
    explicit double_ref(unsigned char* at) : at_(at) {}
    operator double() const {
      double v;
      std::memcpy(&v, at_, sizeof v);
      return v;
    }
    double_ref& operator=(double v) {
      std::memcpy(at_, &v, sizeof v);
      return *this;
    }

   private:
    unsigned char* at_;
  };

  Archi_joinery();
  explicit Archi_joinery(uint32_t type, int32_t library_index = 0);
  Archi_joinery(const host::element_header_record& header, int32_t library_index,
                Archi_drawing* drawing, const host::neig_record* neig);
  Archi_joinery(const Archi_joinery& other);
  // The library part's assignment; the subclasses copy their record first.
  Archi_joinery& operator=(const Archi_joinery& other);
  ~Archi_joinery() override;

  // The element as a door or window, or null.
  static Archi_joinery* from_element(Archi_element* element) {
    return dynamic_cast<Archi_joinery*>(element);
  }

  unsigned char* library_index_field() override;
  using Archi_lib_part::get_height;
  using Archi_lib_part::get_width;

  // A heap copy of the subclass's kind; null when the allocation fails.
  virtual Archi_joinery* clone() const = 0;
  // A new host copy of the opening in the wall (its own wall for the null GUID), its second GUID
  // cleared and its parameters refreshed; the caller owns it. Null on failure, with no copy left
  // in the host.
  virtual Archi_joinery* copy_to_wall(const host::guid& wall);
  virtual host::guid get_owner_guid() const;
  virtual double_ref value_a_ref();
  virtual double get_width() const;
  virtual double get_height() const;
  virtual double get_location() const;
  virtual unsigned char get_flag_b() const;
  // Origin (on the reference line or the wall's side, z the opening's vertical centre), angle of
  // the wall and the signed half size. False, outputs untouched, without a drawing, without the
  // owner wall, or for an owner of no length.
  virtual bool get_frame(Archi_point& origin, double& angle, Archi_point& half_size);
  virtual void set_flag_b(unsigned char flag);
  virtual bool get_flag_a() const;
  virtual void set_flag_a(unsigned char flag);
  // Neither marks the element modified.
  virtual void set_location(double location);
  virtual void set_value_a(double value);
  virtual double get_value_a() const;
  virtual double get_value_b() const;
  virtual bool has_flag_a() const { return get_flag_a(); }
  // 0.0 while the options flag is clear.
  virtual double get_option_1() const;
  virtual double get_option_2() const;
  virtual double get_option_3() const;
  virtual double get_option_4() const;

  // Not marked modified: the stores take them from the parameters.
  void set_width(double width);
  void set_height(double height);
  // The holes the opening cuts into a temporary wall of the plan, orientation 2; empty when the
  // wall, the copy or the cut fails. The temporary wall and the copy are gone afterwards.
  Archi_poly_collection hole_polygons();

 protected:
  virtual opening_record& opening() = 0;
  virtual const opening_record& opening() const = 0;

 private:
  template <class F>
  typename F::type field() const {
    return opening().get<F>();
  }
  double option(double value) const;
};

}  // namespace Archi_frame

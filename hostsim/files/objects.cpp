// Host file objects: made for a location, opened in a mode with that mode's rights, read and
// written on the sandbox file itself (so what a call did is on disk when it returns), closed,
// disposed of.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "host/lib/files.h"
#include "hostsim/files/files.h"
#include "hostsim/files/state.h"
#include "hostsim/core/library_call.h"

namespace files = hostsim::files;
namespace detail = hostsim::files::detail;
namespace fs = std::filesystem;

namespace {

detail::file_object* object(int32_t file) {
  auto& objects = detail::st().objects;
  // An unknown or disposed number gives nullptr. The pointer leads into the table itself, so
  // changes through it last, but it must not be used once the object is erased.
  auto it = objects.find(file);
  return it == objects.end() ? nullptr : &it->second;
}

// The object when it is open and its mode allows the access; nullptr otherwise.
detail::file_object* open_object(int32_t file) {
  // Only the open flag is tested here. Calls that read or write check the mode themselves, so they
  // can answer err_access_denied for a wrong mode and err_bad_parameter for a closed object.
  auto* o = object(file);
  return o && o->open ? o : nullptr;
}

// Asks the disk each time, so a change made through another object on the same file is seen at
// once. A file that has gone counts as empty.
uint64_t length_of(const detail::file_object& o) {
  std::error_code ec;
  auto n = fs::file_size(*files::local(o.host_path), ec);
  return ec ? 0 : n;
}

}  // namespace

HostErrCode IOFileMake(const void* location, int32_t not_found, int32_t* file) {
  hostsim::library_call call("IOFileMake", location, not_found, file);
  detail::count_call("IOFileMake");
  if (call.failed()) return call.code();
  if (!location || !file) return host::err_bad_parameter;
  auto& s = detail::st();
  *file = s.next_object++;
  // The path is copied out of the location, so later changes to the location do not reach the
  // object. A location without a valid path is accepted here; status and open then answer
  // err_file_not_found.
  s.objects[*file] = {detail::location_path(location), not_found};
  return host::no_error;
}

HostErrCode IOFileGetStatus(int32_t file) {
  hostsim::library_call call("IOFileGetStatus", file);
  detail::count_call("IOFileGetStatus");
  if (call.failed()) return call.code();
  auto* o = object(file);
  if (!o) return host::err_bad_parameter;
  if (o->host_path.empty()) return host::err_file_not_found;
  if (files::exists(o->host_path)) return host::no_error;
  // A missing file also has a good status when its object may create it and the parent folder
  // exists. Nothing is created here, and the mode is not known yet: opening the same object for
  // reading alone still answers err_file_not_found.
  bool creates = o->not_found == host::file_create_if_missing && o->host_path.size() > 3 &&
                 files::is_folder(detail::parent_of(o->host_path));
  return creates ? host::no_error : host::err_file_not_found;
}

HostErrCode IOFileOpen(int32_t file, int32_t mode) {
  hostsim::library_call call("IOFileOpen", file, mode);
  detail::count_call("IOFileOpen");
  if (call.failed()) return call.code();
  auto* o = object(file);
  // An open object has to be closed before it can be opened again, even in the same mode.
  if (!o || o->open || mode < 0 || mode > 4) return host::err_bad_parameter;
  if (o->host_path.empty()) return host::err_file_not_found;
  if (files::is_folder(o->host_path)) return host::err_access_denied;
  bool writes = host::mode_writes(mode);
  if (!detail::is_file(o->host_path)) {
    // Creating takes a writing mode, the object's own permission and an existing parent folder;
    // missing parents are not made.
    bool creates = writes && o->not_found == host::file_create_if_missing &&
                   o->host_path.size() > 3 && files::is_folder(detail::parent_of(o->host_path));
    if (!creates) return host::err_file_not_found;
    // Opening the stream is enough to create the empty file, and leaving the block closes it.
    std::ofstream made(*files::local(o->host_path), std::ios::binary);
    if (!made) return host::err_access_denied;
  } else if (writes && detail::is_write_protected(o->host_path)) {
    // Only writing modes are refused; a protected file can still be opened for reading.
    return host::err_access_denied;
  }
  // Set after the last check, so a failed open leaves the object closed. Each open starts again at
  // position 0.
  o->open = true;
  o->mode = mode;
  o->position = 0;
  return host::no_error;
}

HostErrCode IOFileClose(int32_t file) {
  hostsim::library_call call("IOFileClose", file);
  detail::count_call("IOFileClose");
  if (call.failed()) return call.code();
  auto* o = object(file);
  if (!o) return host::err_bad_parameter;
  // Closing a closed object succeeds too. The object keeps its number and path and can be opened
  // again until it is disposed of.
  o->open = false;
  return host::no_error;
}

void IOFileDispose(int32_t file) {
  hostsim::library_call call(hostsim::library_call::no_failure{}, "IOFileDispose", file);
  detail::count_call("IOFileDispose");
  // No stream is held between calls, so an object that is still open needs no closing first. An
  // unknown number is ignored.
  detail::st().objects.erase(file);
}

HostErrCode IOFileGetDataLength(int32_t file, uint64_t* length) {
  hostsim::library_call call("IOFileGetDataLength", file, length);
  detail::count_call("IOFileGetDataLength");
  if (call.failed()) return call.code();
  auto* o = open_object(file);
  if (!o || !length) return host::err_bad_parameter;
  *length = length_of(*o);
  return host::no_error;
}

HostErrCode IOFileSetDataLength(int32_t file, uint64_t length) {
  hostsim::library_call call("IOFileSetDataLength", file, length);
  detail::count_call("IOFileSetDataLength");
  if (call.failed()) return call.code();
  auto* o = open_object(file);
  if (!o) return host::err_bad_parameter;
  if (!host::mode_writes(o->mode)) return host::err_access_denied;
  std::error_code ec;
  fs::resize_file(*files::local(o->host_path), length, ec);
  if (ec) return host::err_access_denied;
  // Keeps the position inside the shortened file: at position 100, a new length of 40 moves it to
  // 40. Growing the file leaves it where it is.
  o->position = std::min(o->position, length);
  return host::no_error;
}

HostErrCode IOFileGetPosition(int32_t file, uint64_t* position) {
  hostsim::library_call call("IOFileGetPosition", file, position);
  detail::count_call("IOFileGetPosition");
  if (call.failed()) return call.code();
  auto* o = open_object(file);
  if (!o || !position) return host::err_bad_parameter;
  *position = o->position;
  return host::no_error;
}

HostErrCode IOFileSeek(int32_t file, int32_t origin, int64_t offset) {
  hostsim::library_call call("IOFileSeek", file, origin, offset);
  detail::count_call("IOFileSeek");
  if (call.failed()) return call.code();
  auto* o = open_object(file);
  if (!o) return host::err_bad_parameter;
  int64_t length = int64_t(length_of(*o));
  // The -1 marks an unknown origin, which the check below refuses.
  int64_t base = origin == host::seek_from_start      ? 0
                 : origin == host::seek_from_position ? int64_t(o->position)
                 : origin == host::seek_from_end      ? length
                                                      : -1;
  // Compares without adding first, so a huge offset cannot overflow. With length 100 and position
  // 30, a seek from the position takes -30 to 70. The end itself is allowed, anything past it is
  // not.
  if (base < 0 || offset < -base || offset > length - base) return host::err_bad_parameter;
  o->position = uint64_t(base + offset);
  return host::no_error;
}

HostErrCode IOFileReadBin(int32_t file, char* buffer, uint64_t count, uint64_t* read) {
  hostsim::library_call call("IOFileReadBin", file, buffer, count, read);
  detail::count_call("IOFileReadBin");
  if (call.failed()) return call.code();
  // Zeroed before the checks, so the errors below report 0 bytes. A call that fails above leaves
  // it untouched.
  if (read) *read = 0;
  auto* o = open_object(file);
  if (!o || (!buffer && count)) return host::err_bad_parameter;
  if (!host::mode_reads(o->mode)) return host::err_access_denied;
  uint64_t length = length_of(*o);
  // The inner min stops the unsigned subtraction from wrapping when another object has shortened
  // the file. Length 10, position 8 and count 5 give 2 bytes; at position 12 they give 0.
  uint64_t n = std::min<uint64_t>(count, length - std::min(length, o->position));
  if (n) {
    std::ifstream in(*files::local(o->host_path), std::ios::binary);
    in.seekg(std::streamoff(o->position));
    in.read(buffer, std::streamsize(n));
    if (!in) return host::err_access_denied;
  }
  o->position += n;
  if (read) *read = n;
  // A short read still delivers its bytes and moves the position, so the caller has to look at the
  // count as well. A read that stops exactly at the end succeeds.
  return n < count ? host::err_end_of_file : host::no_error;
}

HostErrCode IOFileWriteBin(int32_t file, const char* buffer, uint64_t count) {
  hostsim::library_call call("IOFileWriteBin", file, buffer, count);
  detail::count_call("IOFileWriteBin");
  if (call.failed()) return call.code();
  auto* o = open_object(file);
  if (!o || (!buffer && count)) return host::err_bad_parameter;
  if (!host::mode_writes(o->mode)) return host::err_access_denied;
  if (count) {
    // With both in and out the existing content stays; out alone would empty the file on opening.
    // The stream closes at the end of the block, before the call returns.
    std::fstream out(*files::local(o->host_path), std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(std::streamoff(o->position));
    out.write(buffer, std::streamsize(count));
    if (!out) return host::err_access_denied;
  }
  o->position += count;
  return host::no_error;
}

HostErrCode IOFileGetTypeInfo(int32_t file, uint32_t* type, uint32_t* creator) {
  hostsim::library_call call("IOFileGetTypeInfo", file, type, creator);
  detail::count_call("IOFileGetTypeInfo");
  if (call.failed()) return call.code();
  // Takes closed objects too, because the codes belong to the path and not to an open file. A file
  // without codes succeeds with 0 and 0.
  auto* o = object(file);
  if (!o || !type || !creator) return host::err_bad_parameter;
  if (!detail::is_file(o->host_path)) return host::err_file_not_found;
  auto [t, c] = files::type_info(o->host_path);
  *type = t;
  *creator = c;
  return host::no_error;
}

HostErrCode IOFileSetTypeInfo(int32_t file, uint32_t type, uint32_t creator) {
  hostsim::library_call call("IOFileSetTypeInfo", file, type, creator);
  detail::count_call("IOFileSetTypeInfo");
  if (call.failed()) return call.code();
  auto* o = object(file);
  if (!o) return host::err_bad_parameter;
  if (!detail::is_file(o->host_path)) return host::err_file_not_found;
  // Stored under the folded path, so every object on the same file sees the codes, and they
  // outlive this one.
  detail::st().types[detail::folded(o->host_path)] = {type, creator};
  return host::no_error;
}

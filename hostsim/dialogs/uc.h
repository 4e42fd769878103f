// The simulated user-control library (ucFt) and the user-control setup ('SUCC', interface
// family). ucFt entries 0, 10 and 11 keep the callback and the user data per (dialog, item) and
// hand the data back; every other entry is a problem.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/lib/uc.h"

namespace hostsim {
class Host;
}

namespace hostsim::uc {

// The type code 'SUCC' gave the item, or none.
std::optional<uint32_t> control_type(int16_t dialog, int16_t item);
// The user data the item holds, null for none.
void* user_data(int16_t dialog, int16_t item);
// Calls the item's callback as the picker would, with a callback record of the request, the
// capacity and the buffer; answers the record's size field afterwards, or none without a
// callback.
std::optional<int32_t> call_back(int16_t dialog, int16_t item, uint8_t request, int32_t capacity,
                                 void* buffer);
// The same with a record of the test's own.
void call_back_with(int16_t dialog, int16_t item, void* record);
// User data still held for dialogs that are no longer open, calls of entries the library does
// not offer.
std::vector<std::string> problems();
// Forgets the problems and the user data held for closed dialogs (the add-on's own memory).
void forget_problems();

void install(Host& host);

}  // namespace hostsim::uc

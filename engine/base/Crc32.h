// CRC-32 (IEEE 802.3, reflected polynomial 0xEDB88320) of a run of bytes: the check the
// preference file carries beside its payload and the one every PNG chunk ends with.
#pragma once

#include <cstdint>
#include <span>

namespace engine {

uint32_t Crc32(std::span<const uint8_t> bytes);

}  // namespace engine

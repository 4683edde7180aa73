// Reinterprets an object's bytes as another trivially copyable type of the same size, as C++20's
// std::bit_cast does; the browser toolchain's libc++ (emscripten 3.1.6) has no std::bit_cast yet.
#pragma once

#include <type_traits>

namespace engine {

template <class To, class From>
constexpr To BitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From), "BitCast needs types of one size");
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
    return __builtin_bit_cast(To, from);
}

}  // namespace engine

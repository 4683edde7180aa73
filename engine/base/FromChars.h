// Number parsing in the manner of std::from_chars (no leading blanks, no '+', no "0x", the C
// locale, the whole text or the part that is a number), for integers and floating point alike.
// It forwards to std::from_chars wherever the standard library has it; older libc++ (the one in
// emscripten 3.1.6, used by the browser build) lacks the floating-point overloads, and there the
// text is read with strtod under the same rules: out-of-range values give
// std::errc::result_out_of_range, text that is no number std::errc::invalid_argument.
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace engine {

template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
    if constexpr (std::is_floating_point_v<T>) {
        const char* p = first;
        if (p != last && *p == '-') ++p;
        // Refused before strtod would take them: blanks, a sign of its own, hexadecimal.
        if (p == last || *p == '+' || *p == '-' || *p == ' ' || *p == '\t' || *p == '\n' ||
            *p == '\r' || *p == '\f' || *p == '\v' ||
            (*p == '0' && p + 1 != last && (p[1] == 'x' || p[1] == 'X')))
            return {first, std::errc::invalid_argument};
        const std::string text(first, last);
        char* end = nullptr;
        errno = 0;
        const long double parsed = std::strtold(text.c_str(), &end);
        const size_t used = static_cast<size_t>(end - text.c_str());
        if (used == 0) return {first, std::errc::invalid_argument};
        const T result = static_cast<T>(parsed);
        if (errno == ERANGE || (std::isinf(result) && !std::isinf(parsed)))
            return {first + used, std::errc::result_out_of_range};
        value = result;
        return {first + used, std::errc()};
    } else {
        return std::from_chars(first, last, value);
    }
#else
    return std::from_chars(first, last, value);
#endif
}

}  // namespace engine

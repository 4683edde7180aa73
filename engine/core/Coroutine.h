// The coroutine types the routines are built on, under one name whatever the standard library.
// The desktop toolchains have C++20's <coroutine>; the libc++ that comes with the browser
// toolchain (emscripten 3.1.6, clang 14) has only the Coroutines TS header
// <experimental/coroutine>, whose types clang 14 still looks up for co_await and co_return.
// Code names engine::coro::coroutine_handle, suspend_always and suspend_never, never std:: ones.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif

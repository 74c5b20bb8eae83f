#pragma once
// Whether the program may start threads of its own. A page may not: a browser gives it threads
// only when it is served cross-origin isolated, which a plain web host does not do.
namespace platform {

#ifdef __EMSCRIPTEN__
inline constexpr bool workerThreads = false;
#else
inline constexpr bool workerThreads = true;
#endif

}  // namespace platform

#pragma once
// Whether the program may start threads of its own. A page may not: a browser gives it threads
// only when it is served cross-origin isolated, which a plain web host does not do.
namespace platform {

// True on a desktop (threads_desktop.cpp), false in a page (threads_web.cpp).
bool workerThreads();

}  // namespace platform

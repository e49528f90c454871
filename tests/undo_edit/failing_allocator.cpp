// The armed-failure allocator of failing_allocator.h: malloc and free underneath, one counter, and
// the new-handler called for the armed allocation.
#include "failing_allocator.h"

#include <cstdlib>
#include <new>

namespace {

long g_nFailAt = 0;
std::size_t g_nFailMinBytes = 0;
bool g_bLive = true;
bool g_bFailed = false;
long g_nCount = 0;
std::size_t g_nBytes = 0;
std::size_t g_nLiveBytes = 0;

void* Allocate(std::size_t nBytes) {
    ++g_nCount;
    g_nBytes += nBytes;
    if (g_bLive) g_nLiveBytes += nBytes;
    if (g_bLive && g_nFailAt > 0 && nBytes >= g_nFailMinBytes && --g_nFailAt == 0) {
        g_bFailed = true;
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        handler();  // throws; should it return, the allocation simply goes ahead
    }
    for (;;) {
        if (void* p = std::malloc(nBytes == 0 ? 1 : nBytes)) return p;
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        handler();
    }
}

}  // namespace

namespace failing_allocator {

bool IsLive() noexcept {
    return g_bLive;
}

bool SetLive(bool bLive) noexcept {
    const bool bPrevious = g_bLive;
    g_bLive = bLive;
    return bPrevious;
}

void FailAllocation(long n, std::size_t nMinBytes) noexcept {
    g_nFailAt = n;
    g_nFailMinBytes = nMinBytes;
    g_bFailed = false;
}

bool Failed() noexcept {
    return g_bFailed;
}

void ResetCount() noexcept {
    g_nCount = 0;
    g_nBytes = 0;
    g_nLiveBytes = 0;
}

long Count() noexcept {
    return g_nCount;
}

std::size_t Bytes() noexcept {
    return g_nBytes;
}

std::size_t LiveBytes() noexcept {
    return g_nLiveBytes;
}

}  // namespace failing_allocator

void* operator new(std::size_t nBytes) {
    return Allocate(nBytes);
}

void* operator new[](std::size_t nBytes) {
    return Allocate(nBytes);
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete[](void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

// The non-throwing forms answer null where the others would raise, and share malloc and free,
// so that every pairing of a new with a delete matches.
void* operator new(std::size_t nBytes, const std::nothrow_t&) noexcept {
    try {
        return Allocate(nBytes);
    } catch (...) {
        return nullptr;
    }
}

void* operator new[](std::size_t nBytes, const std::nothrow_t&) noexcept {
    try {
        return Allocate(nBytes);
    } catch (...) {
        return nullptr;
    }
}

void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

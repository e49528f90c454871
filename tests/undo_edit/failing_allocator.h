// A replacement of the global allocation functions in the test executable that can be armed to fail
// one allocation: the Nth after arming calls the new-handler, which the framework has set to throw
// its memory exception, exactly as real exhaustion would.
#pragma once

#include <cstddef>

namespace failing_allocator {

// Makes the nth allocation from now fail (1 = the next one); 0 disarms. With nMinBytes, only
// allocations of at least that many bytes count (the copies of a large text, not the small
// allocations around them).
void FailAllocation(long n, std::size_t nMinBytes = 0) noexcept;
// True when the armed allocation has failed since the last FailAllocation.
bool Failed() noexcept;
// Only allocations made while the allocator is live count towards and meet the armed failure. It is
// live by default; the exhaustion tests make it live only inside the control's own code, so that
// the layers above and below it run undisturbed.
bool SetLive(bool bLive) noexcept;  // returns the previous state
bool IsLive() noexcept;

// Sets the live state for a scope and restores the previous one afterwards.
class LiveScope {
public:
    explicit LiveScope(bool bLive) noexcept : m_bPrevious(SetLive(bLive)) {}
    ~LiveScope() { SetLive(m_bPrevious); }
    LiveScope(const LiveScope&) = delete;
    LiveScope& operator=(const LiveScope&) = delete;

private:
    bool m_bPrevious;
};

// The number of allocations since the counter was last reset, and their bytes.
void ResetCount() noexcept;
long Count() noexcept;
std::size_t Bytes() noexcept;
// The bytes of the allocations made while the allocator was live, since the counter was reset.
std::size_t LiveBytes() noexcept;

}  // namespace failing_allocator

// Global memory blocks: fixed and moveable handles, lock counts, sizes, reallocation and
// the answers for stale handles and exhausted memory.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>

namespace {

TEST(GlobalMemory, FixedBlocksAreTheirOwnAddress) {
    HGLOBAL block = GlobalAlloc(GPTR, 10);
    ASSERT_NE(block, nullptr);
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    EXPECT_EQ(static_cast<void*>(bytes), block);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(GlobalSize(block), 10u);
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 0u);  // fixed blocks count no locks
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(GlobalMemory, MoveableBlocksCountTheirLocks) {
    HGLOBAL block = GlobalAlloc(GHND, 7);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 7u);  // the size asked for
    void* first = GlobalLock(block);
    void* second = GlobalLock(block);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, static_cast<void*>(block));
    EXPECT_EQ(first, second);
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 2u);
    EXPECT_TRUE(GlobalUnlock(block));  // still locked once
    SetLastError(ERROR_INVALID_HANDLE);
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(GlobalMemory, ReAllocKeepsTheContentsAndZeroesOnRequest) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
    std::memcpy(GlobalLock(block), "abcd", 4);
    GlobalUnlock(block);
    HGLOBAL grown = GlobalReAlloc(block, 8, GMEM_ZEROINIT);
    ASSERT_EQ(grown, block);  // a moveable handle survives reallocation
    EXPECT_EQ(GlobalSize(grown), 8u);
    auto* bytes = static_cast<const char*>(GlobalLock(grown));
    EXPECT_EQ(std::memcmp(bytes, "abcd\0\0\0\0", 8), 0);
    // A locked block may grow only when it may move.
    EXPECT_EQ(GlobalReAlloc(grown, 64, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    EXPECT_EQ(GlobalReAlloc(grown, 64, GMEM_MOVEABLE), grown);
    GlobalUnlock(grown);
    // Size 0 discards a moveable block: it can no longer be locked.
    EXPECT_EQ(GlobalReAlloc(grown, 0, GMEM_MOVEABLE), grown);
    EXPECT_NE(GlobalFlags(grown) & GMEM_DISCARDED, 0u);
    EXPECT_EQ(GlobalLock(grown), nullptr);
    GlobalFree(grown);

    HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 4);
    std::memcpy(fixed, "wxyz", 4);
    EXPECT_EQ(GlobalReAlloc(fixed, 2, 0), fixed);  // shrinking stays in place
    HGLOBAL moved = GlobalReAlloc(fixed, 4096, GMEM_MOVEABLE);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(std::memcmp(moved, "wx", 2), 0);
    EXPECT_EQ(GlobalSize(moved), 4096u);
    GlobalFree(moved);
}

TEST(GlobalMemory, StaleAndNullHandlesFail) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 16);
    ASSERT_EQ(GlobalFree(block), nullptr);
    for (HGLOBAL h : {block, static_cast<HGLOBAL>(nullptr),
                      reinterpret_cast<HGLOBAL>(static_cast<UINT_PTR>(0x1234))}) {
        SetLastError(0);
        EXPECT_EQ(GlobalLock(h), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        EXPECT_EQ(GlobalSize(h), 0u);
        EXPECT_FALSE(GlobalUnlock(h));
        EXPECT_EQ(GlobalFlags(h), static_cast<UINT>(GMEM_INVALID_HANDLE));
        EXPECT_EQ(GlobalReAlloc(h, 4, GMEM_MOVEABLE), nullptr);
    }
    EXPECT_EQ(GlobalFree(block), block);  // a second free is refused
    EXPECT_EQ(GlobalFree(nullptr), nullptr);
    // Moveable handles are never handed out again.
    HGLOBAL next = GlobalAlloc(GMEM_MOVEABLE, 16);
    EXPECT_NE(next, block);
    GlobalFree(next);
}

TEST(GlobalMemory, ExhaustedMemoryGivesNull) {
    for (UINT flags : {static_cast<UINT>(GMEM_FIXED), static_cast<UINT>(GHND)}) {
        SetLastError(0);
        EXPECT_EQ(GlobalAlloc(flags, static_cast<SIZE_T>(-1)), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    }
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 8);
    EXPECT_EQ(GlobalReAlloc(block, static_cast<SIZE_T>(-1), GMEM_MOVEABLE), nullptr);
    EXPECT_EQ(GlobalSize(block), 8u);  // the block is as it was
    GlobalFree(block);
}

}  // namespace

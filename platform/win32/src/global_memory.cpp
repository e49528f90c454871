// Global memory: blocks kept in a table behind handle values.
//
// A GMEM_FIXED block's handle is the address of its bytes, as on Win32. A GMEM_MOVEABLE
// block's handle is a number that is never an address (it is 4 more than a multiple of 8,
// where the allocator's addresses are multiples of 16) and is never handed out again, so a
// freed handle is recognised as stale. A moveable block counts its locks; one of size 0
// is discarded and cannot be locked. GlobalSize answers the size that was asked for.
#include <cstdlib>
#include <cstring>
#include <map>

#include <windows.h>
#include "failure.h"

using win32::internal::Fail;

namespace {

// Larger requests fail at once: a 32-bit program could never get them either.
constexpr SIZE_T kLargestBlock = 0x7FFFFFFF;

struct Block {
    BYTE* bytes = nullptr;  // malloc'ed; never null while the block lives
    SIZE_T size = 0;        // the size asked for
    UINT flags = 0;         // GMEM_MOVEABLE, GMEM_DISCARDABLE, GMEM_DDESHARE
    UINT locks = 0;         // moveable blocks only
    bool discarded = false;
};

struct BlockTable {
    std::map<UINT_PTR, Block> blocks;
    UINT_PTR nextMoveable = 0x10004;

    // The blocks still alive when the process ends (the clipboard's among them) go with it.
    ~BlockTable() {
        for (auto& [handle, block] : blocks) std::free(block.bytes);
    }
};

BlockTable& Table() {
    static BlockTable table;
    return table;
}

Block* Find(HGLOBAL hMem) {
    auto& blocks = Table().blocks;
    auto it = blocks.find(reinterpret_cast<UINT_PTR>(hMem));
    return it == blocks.end() ? nullptr : &it->second;
}

Block* FindOrFail(HGLOBAL hMem) {
    Block* block = Find(hMem);
    if (!block) SetLastError(ERROR_INVALID_HANDLE);
    return block;
}

BYTE* AllocateBytes(SIZE_T size, bool zero) {
    if (size > kLargestBlock) return nullptr;
    const SIZE_T real = size ? size : 1;
    void* p = zero ? std::calloc(real, 1) : std::malloc(real);
    return static_cast<BYTE*>(p);
}

}  // namespace

// GlobalAlloc: GMEM_FIXED gives the address as handle, GMEM_MOVEABLE a handle to lock;
// GMEM_ZEROINIT zeroes the bytes. Exhausted memory gives NULL and ERROR_NOT_ENOUGH_MEMORY.
HGLOBAL WINAPI GlobalAlloc(UINT uFlags, SIZE_T dwBytes) {
    const bool moveable = (uFlags & GMEM_MOVEABLE) != 0;
    BYTE* bytes = AllocateBytes(dwBytes, (uFlags & GMEM_ZEROINIT) != 0);
    if (!bytes) {
        return Fail(ERROR_NOT_ENOUGH_MEMORY, nullptr);
    }
    Block block;
    block.bytes = bytes;
    block.size = dwBytes;
    block.flags = uFlags & (GMEM_MOVEABLE | GMEM_DISCARDABLE | GMEM_DDESHARE);
    block.discarded = moveable && dwBytes == 0;
    BlockTable& table = Table();
    UINT_PTR handle = reinterpret_cast<UINT_PTR>(bytes);
    if (moveable) {
        handle = table.nextMoveable;
        table.nextMoveable += 8;
    }
    try {
        table.blocks.emplace(handle, block);
    } catch (...) {  // no memory to list the block: it is not given out
        std::free(bytes);
        return Fail(ERROR_NOT_ENOUGH_MEMORY, nullptr);
    }
    return reinterpret_cast<HGLOBAL>(handle);
}

// GlobalReAlloc: GMEM_MODIFY changes only the flags. Otherwise the block takes the new
// size (new bytes zeroed with GMEM_ZEROINIT); a fixed or locked block moves only when
// GMEM_MOVEABLE allows it, and a moveable block of size 0 is discarded.
HGLOBAL WINAPI GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags) {
    Block* block = FindOrFail(hMem);
    if (!block) return nullptr;
    const bool moveable = (block->flags & GMEM_MOVEABLE) != 0;
    if (uFlags & GMEM_MODIFY) {
        if (uFlags & GMEM_DISCARDABLE) {
            block->flags |= GMEM_DISCARDABLE;
        } else {
            block->flags &= ~GMEM_DISCARDABLE;
        }
        return hMem;
    }
    if (moveable && dwBytes == 0) {
        if (block->locks > 0) {
            return Fail(ERROR_NOT_ENOUGH_MEMORY, nullptr);
        }
        block->discarded = true;
        block->size = 0;
        return hMem;
    }
    const bool mayMove =
        moveable ? (block->locks == 0 || (uFlags & GMEM_MOVEABLE)) : (uFlags & GMEM_MOVEABLE) != 0;
    if (dwBytes > block->size && !mayMove) {
        return Fail(ERROR_NOT_ENOUGH_MEMORY, nullptr);
    }
    if (dwBytes <= block->size && !block->discarded) {
        block->size = dwBytes;
        return hMem;
    }
    BYTE* bytes = AllocateBytes(dwBytes, false);
    if (!bytes) {
        return Fail(ERROR_NOT_ENOUGH_MEMORY, nullptr);
    }
    const SIZE_T kept = block->discarded ? 0 : block->size;
    std::memcpy(bytes, block->bytes, kept);
    if (uFlags & GMEM_ZEROINIT) std::memset(bytes + kept, 0, dwBytes - kept);
    Block moved = *block;
    moved.bytes = bytes;
    moved.size = dwBytes;
    moved.discarded = false;
    if (moveable) {
        std::free(block->bytes);
        *block = moved;
        return hMem;
    }
    // A fixed block's handle is its address, so the entry moves to the new one: listed first,
    // so that a failure leaves the old block as it was.
    try {
        Table().blocks.emplace(reinterpret_cast<UINT_PTR>(bytes), moved);
    } catch (...) {
        std::free(bytes);
        return Fail(ERROR_NOT_ENOUGH_MEMORY, nullptr);
    }
    std::free(block->bytes);
    Table().blocks.erase(reinterpret_cast<UINT_PTR>(hMem));
    return reinterpret_cast<HGLOBAL>(bytes);
}

// GlobalLock: the block's bytes; a moveable block counts the lock. NULL for a stale
// handle (ERROR_INVALID_HANDLE) or a discarded block (ERROR_DISCARDED).
LPVOID WINAPI GlobalLock(HGLOBAL hMem) {
    Block* block = FindOrFail(hMem);
    if (!block) return nullptr;
    if (block->discarded) {
        return Fail(ERROR_DISCARDED, nullptr);
    }
    if ((block->flags & GMEM_MOVEABLE) && block->locks < GMEM_LOCKCOUNT) ++block->locks;
    return block->bytes;
}

// GlobalUnlock: nonzero while locks remain; 0 with NO_ERROR when the last lock goes, and 0
// with ERROR_NOT_LOCKED when there was none.
BOOL WINAPI GlobalUnlock(HGLOBAL hMem) {
    Block* block = FindOrFail(hMem);
    if (!block) return FALSE;
    if (block->locks == 0) {
        return Fail(ERROR_NOT_LOCKED);
    }
    if (--block->locks > 0) return TRUE;
    return Fail(NO_ERROR);
}

// GlobalHandle: the block whose bytes begin at the pointer (as GlobalLock gave it); NULL
// with ERROR_INVALID_HANDLE for any other pointer.
HGLOBAL WINAPI GlobalHandle(LPCVOID pMem) {
    if (pMem != nullptr) {
        for (const auto& [handle, block] : Table().blocks) {
            if (block.bytes == pMem) return reinterpret_cast<HGLOBAL>(handle);
        }
    }
    return Fail(ERROR_INVALID_HANDLE, nullptr);
}

// GlobalSize: the size asked for; 0 for a stale handle (ERROR_INVALID_HANDLE).
SIZE_T WINAPI GlobalSize(HGLOBAL hMem) {
    Block* block = FindOrFail(hMem);
    return block ? block->size : 0;
}

// GlobalFlags: the lock count in the low byte with GMEM_DISCARDABLE and GMEM_DISCARDED;
// GMEM_INVALID_HANDLE for a stale handle.
UINT WINAPI GlobalFlags(HGLOBAL hMem) {
    Block* block = FindOrFail(hMem);
    if (!block) return GMEM_INVALID_HANDLE;
    UINT flags = block->locks & GMEM_LOCKCOUNT;
    if (block->flags & GMEM_DISCARDABLE) flags |= GMEM_DISCARDABLE;
    if (block->flags & GMEM_DDESHARE) flags |= GMEM_DDESHARE;
    if (block->discarded) flags |= GMEM_DISCARDED;
    return flags;
}

// GlobalFree: NULL on success (and for NULL); the handle itself when it is stale.
HGLOBAL WINAPI GlobalFree(HGLOBAL hMem) {
    if (!hMem) return nullptr;
    Block* block = FindOrFail(hMem);
    if (!block) return hMem;
    std::free(block->bytes);
    Table().blocks.erase(reinterpret_cast<UINT_PTR>(hMem));
    return nullptr;
}

// Local blocks are global blocks: the flags have the same values.
HLOCAL WINAPI LocalAlloc(UINT uFlags, SIZE_T uBytes) {
    return GlobalAlloc(uFlags, uBytes);
}
HLOCAL WINAPI LocalReAlloc(HLOCAL hMem, SIZE_T uBytes, UINT uFlags) {
    return GlobalReAlloc(hMem, uBytes, uFlags);
}
LPVOID WINAPI LocalLock(HLOCAL hMem) {
    return GlobalLock(hMem);
}
BOOL WINAPI LocalUnlock(HLOCAL hMem) {
    return GlobalUnlock(hMem);
}
SIZE_T WINAPI LocalSize(HLOCAL hMem) {
    return GlobalSize(hMem);
}
HLOCAL WINAPI LocalFree(HLOCAL hMem) {
    return GlobalFree(hMem);
}

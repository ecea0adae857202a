#pragma once
// Faults of the system for the Windows tests: a function that the test binary
// imports from a system DLL is replaced, for the life of the object, by
// rewriting its entry in the binary's import table. Only calls made by the
// code linked into the test binary are affected; the system's own DLLs and
// the C runtime keep the real function.

#include <windows.h>

#include <cstring>

namespace WindowsTestSupport {

class ScopedImportReplacement {
public:
    // Replaces every import of function (by name, from any DLL) in the
    // running program; Original() is the function that was there.
    ScopedImportReplacement(const char* function, void* replacement)
    {
        auto* base = reinterpret_cast<unsigned char*>(::GetModuleHandleW(nullptr));
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
        const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
        const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        if (imports.VirtualAddress == 0)
            return;
        for (auto* dll = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); dll->Name != 0;
             ++dll) {
            if (dll->OriginalFirstThunk == 0)
                continue;
            const auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + dll->OriginalFirstThunk);
            auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->FirstThunk);
            for (; names->u1.AddressOfData != 0; ++names, ++slots) {
                if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                    continue;
                const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
                if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0)
                    continue;
                original_ = reinterpret_cast<void*>(slots->u1.Function);
                Write(slots, replacement);
                slots_[count_++] = slots;
                if (count_ == kMaxSlots)
                    return;
            }
        }
    }
    ~ScopedImportReplacement()
    {
        for (int i = 0; i < count_; ++i)
            Write(slots_[i], original_);
    }
    ScopedImportReplacement(const ScopedImportReplacement&) = delete;
    ScopedImportReplacement& operator=(const ScopedImportReplacement&) = delete;

    bool Replaced() const { return count_ > 0; }
    void* Original() const { return original_; }

private:
    static constexpr int kMaxSlots = 8;

    static void Write(IMAGE_THUNK_DATA* slot, void* function)
    {
        DWORD old = 0;
        ::VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &old);
        slot->u1.Function = reinterpret_cast<ULONGLONG>(function);
        ::VirtualProtect(slot, sizeof *slot, old, &old);
    }

    void* original_ = nullptr;
    IMAGE_THUNK_DATA* slots_[kMaxSlots] = {};
    int count_ = 0;
};

// A disk that fills up: WriteFile of the test binary writes the first
// `room` bytes, then fails with ERROR_DISK_FULL.
class ScopedFullDisk {
public:
    explicit ScopedFullDisk(DWORD room)
    {
        room_ = room;
        written_ = 0;
        refusals_ = 0;
        realWriteFile_ = reinterpret_cast<WriteFileFunction>(replacement_.Original());
    }
    bool Active() const { return replacement_.Replaced(); }
    // How many write calls the disk refused.
    static int Refusals() { return refusals_; }

private:
    using WriteFileFunction = BOOL(WINAPI*)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);

    static BOOL WINAPI FillingWriteFile(HANDLE file, LPCVOID data, DWORD size, LPDWORD written, LPOVERLAPPED overlapped)
    {
        const DWORD left = room_ - written_;
        if (size > left) {
            // What fits is written, then the disk is full.
            DWORD done = 0;
            if (left > 0)
                realWriteFile_(file, data, left, &done, overlapped);
            written_ += done;
            if (written)
                *written = done;
            ++refusals_;
            ::SetLastError(ERROR_DISK_FULL);
            return FALSE;
        }
        written_ += size;
        return realWriteFile_(file, data, size, written, overlapped);
    }

    ScopedImportReplacement replacement_{"WriteFile", reinterpret_cast<void*>(&ScopedFullDisk::FillingWriteFile)};
    static inline DWORD room_ = 0;
    static inline DWORD written_ = 0;
    static inline int refusals_ = 0;
    static inline WriteFileFunction realWriteFile_ = nullptr;
};

} // namespace WindowsTestSupport

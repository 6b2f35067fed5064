/*
 * Puts a thin SQLite VFS in front of the default one and makes some of its calls fail on demand. A
 * file opened through it carries this wrapper's method table and, behind it, the real file, to
 * which calls are forwarded. Writes, truncations, syncs and shared-memory mapping look at the
 * current fault first, while reads, locks and opening are forwarded whatever it is. The callbacks
 * reach the fault and the real VFS through two globals, so there can be one FaultVfs at a time. It
 * must be constructed before the connections that are to use it.
 */
#include "platform/storage/fault_vfs.h"

namespace {

FaultVfs* g_active = nullptr;
sqlite3_vfs* g_real = nullptr;

// base has to come first: SQLite holds a sqlite3_file*, and the wrapper casts that same address to
// FaultFile*. The real file object lies right behind this struct in the same block of memory.
struct FaultFile {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<FaultFile*>(f)->real;
}

// SQLITE_OK is 0, so the test in Write() falls through to the real write when no fault is set.
int WriteError() {
    switch (FaultVfs::Current()) {
        case FaultVfs::Fault::Full:
            return SQLITE_FULL;
        case FaultVfs::Fault::IoError:
            return SQLITE_IOERR_WRITE;
        case FaultVfs::Fault::None:
            break;
    }
    return SQLITE_OK;
}

// Closing works under any fault, so a connection can still be let go. Nothing is freed here,
// because SQLite owns the memory of both file objects.
int Close(sqlite3_file* f) {
    return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
    return Real(f)->pMethods->xRead(Real(f), buf, n, off);
}
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    if (int rc = WriteError()) return rc;
    return Real(f)->pMethods->xWrite(Real(f), buf, n, off);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    // Shrinking a file needs no room, so a full disk lets it through and only the failing disk
    // refuses.
    if (FaultVfs::Current() == FaultVfs::Fault::IoError) return SQLITE_IOERR_TRUNCATE;
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    // As with truncation, Full has no effect here: it is the write before the sync that fails.
    if (FaultVfs::Current() == FaultVfs::Fault::IoError) return SQLITE_IOERR_FSYNC;
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
// The shared-memory index is a file beside the database: on a full disk
// it cannot be grown (SQLITE_IOERR_SHMSIZE, as SQLite reports it).
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    // The fault is checked without looking at extend, so mapping a region that exists already
    // fails as well.
    switch (FaultVfs::Current()) {
        case FaultVfs::Fault::Full:
            return SQLITE_IOERR_SHMSIZE;
        case FaultVfs::Fault::IoError:
            return SQLITE_IOERR_SHMMAP;
        case FaultVfs::Fault::None:
            break;
    }
    return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), off, n, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
    return Real(f)->pMethods->xUnfetch(Real(f), off, p);
}

// Version 3 tells SQLite that the shared-memory members (since 2) and the fetch members (since 3)
// are there to be called. Filling by name from a zeroed struct keeps each function in its right
// slot.
const sqlite3_io_methods kMethods = [] {
    sqlite3_io_methods m{};
    m.iVersion = 3;
    m.xClose = Close;
    m.xRead = Read;
    m.xWrite = Write;
    m.xTruncate = Truncate;
    m.xSync = Sync;
    m.xFileSize = FileSize;
    m.xLock = Lock;
    m.xUnlock = Unlock;
    m.xCheckReservedLock = CheckReservedLock;
    m.xFileControl = FileControl;
    m.xSectorSize = SectorSize;
    m.xDeviceCharacteristics = DeviceCharacteristics;
    m.xShmMap = ShmMap;
    m.xShmLock = ShmLock;
    m.xShmBarrier = ShmBarrier;
    m.xShmUnmap = ShmUnmap;
    m.xFetch = Fetch;
    m.xUnfetch = Unfetch;
    return m;
}();

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* ff = reinterpret_cast<FaultFile*>(file);
    // SQLite calls xClose on a file whose pMethods is set, even after a failed open. It therefore
    // starts as null and is set only once the real file is open.
    ff->base.pMethods = nullptr;
    // ff + 1 is the first byte after the wrapper, the room that szOsFile reserves.
    ff->real = reinterpret_cast<sqlite3_file*>(ff + 1);
    const int rc = g_real->xOpen(g_real, name, ff->real, flags, outFlags);
    if (rc == SQLITE_OK && ff->real->pMethods) ff->base.pMethods = &kMethods;
    return rc;
}
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    return g_real->xDelete(g_real, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return g_real->xAccess(g_real, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return g_real->xFullPathname(g_real, name, n, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) {
    return g_real->xDlOpen(g_real, name);
}
void DlError(sqlite3_vfs*, int n, char* out) {
    g_real->xDlError(g_real, n, out);
}
void (*DlSym(sqlite3_vfs*, void* h, const char* sym))(void) {
    return g_real->xDlSym(g_real, h, sym);
}
void DlClose(sqlite3_vfs*, void* h) {
    g_real->xDlClose(g_real, h);
}
int Randomness(sqlite3_vfs*, int n, char* out) {
    return g_real->xRandomness(g_real, n, out);
}
int Sleep(sqlite3_vfs*, int micros) {
    return g_real->xSleep(g_real, micros);
}
int CurrentTime(sqlite3_vfs*, double* out) {
    return g_real->xCurrentTime(g_real, out);
}
int GetLastError(sqlite3_vfs*, int n, char* out) {
    // xGetLastError may be null in a VFS; 0 then means there is nothing to report.
    return g_real->xGetLastError ? g_real->xGetLastError(g_real, n, out) : 0;
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return g_real->xCurrentTimeInt64(g_real, out);
}

}  // namespace

FaultVfs::FaultVfs() {
    // Must come before the registration below, after which the default VFS would be this one and
    // the calls would forward to themselves.
    g_real = sqlite3_vfs_find(nullptr);
    vfs_.iVersion = 2;
    // SQLite allocates this many bytes for each file it opens: the wrapper first, then whatever
    // the real VFS asks for.
    vfs_.szOsFile = static_cast<int>(sizeof(FaultFile)) + g_real->szOsFile;
    vfs_.mxPathname = g_real->mxPathname;
    vfs_.zName = "trevanta-fault";
    vfs_.xOpen = Open;
    vfs_.xDelete = Delete;
    vfs_.xAccess = Access;
    vfs_.xFullPathname = FullPathname;
    vfs_.xDlOpen = DlOpen;
    vfs_.xDlError = DlError;
    vfs_.xDlSym = DlSym;
    vfs_.xDlClose = DlClose;
    vfs_.xRandomness = Randomness;
    vfs_.xSleep = Sleep;
    vfs_.xCurrentTime = CurrentTime;
    vfs_.xGetLastError = GetLastError;
    vfs_.xCurrentTimeInt64 = CurrentTimeInt64;
    g_active = this;
    // The 1 makes it the default. It comes last, when the table and both globals are ready for the
    // first call.
    sqlite3_vfs_register(&vfs_, 1);
}

FaultVfs::~FaultVfs() {
    // Unregistering first stops new files from being opened through this object. g_real stays set,
    // since a file that is still open goes on forwarding through its own method table.
    sqlite3_vfs_unregister(&vfs_);
    g_active = nullptr;
}

FaultVfs::Fault FaultVfs::Current() {
    return g_active ? g_active->fault_ : Fault::None;
}
